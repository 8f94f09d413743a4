// What the tests of the two document kinds share: loading records written as a file, and
// saving a document that must be refused.
#pragma once

#include <pixlark/GBDocumentFile.h>

#include <TestFiles.h>

#include <gtest/gtest.h>

#include <string>

namespace documenttesting {

template <class Document>
class DocumentTest : public testfiles::ScratchTest {
protected:
    // The message Document::Load raises for the records written as a file, without the file's
    // name in front; "" when it loads them.
    std::string LoadRefusal(const pixlark::TGBDocumentRecords& records)
    {
        const std::string file = PathOf("damaged");
        pixlark::WriteDocumentRecords(file, records);
        Document doc;
        try {
            doc.Load(file);
            return "";
        } catch (const pixlark::EGBDocument& e) {
            const std::string what = e.what();
            return what.rfind(file + ": ", 0) == 0 ? what.substr(file.size() + 2) : what;
        }
    }

    // Saving doc over a file of the signature alone is refused with "FILE: message", and the
    // file stays as it was.
    void ExpectSaveRefused(const Document& doc, const std::string& message)
    {
        const std::string file = PathOf("refused");
        testfiles::WriteBytes(file, testfiles::Text("GBO1"));
        try {
            doc.Save(file);
            ADD_FAILURE() << "saved";
        } catch (const pixlark::EGBDocument& e) {
            EXPECT_EQ(std::string(e.what()), file + ": " + message);
        }
        EXPECT_EQ(testfiles::ReadBytes(file), testfiles::Text("GBO1"));
    }
};

} // namespace documenttesting
