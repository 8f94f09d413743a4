// TStrings, the platform's abstract list of strings (each with an optional untyped object
// pointer that the list does not own), and TStringList, its concrete, optionally sorted form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TStrings {
public:
    virtual ~TStrings() = default;

    virtual int32_t GetCount() const = 0;
    // Index outside 0..Count-1 raises EListError.
    virtual std::string Get(int32_t index) const = 0;
    virtual void Put(int32_t index, const std::string& s) = 0;
    virtual void* GetObject(int32_t index) const = 0;
    virtual void PutObject(int32_t index, void* object) = 0;
    virtual void Insert(int32_t index, const std::string& s) = 0; // index may equal Count
    virtual void Delete(int32_t index) = 0;
    virtual void Clear() = 0;

    // Appends (a sorted list puts it in place); returns the index, or -1 if it was ignored.
    virtual int32_t Add(const std::string& s);
    int32_t AddObject(const std::string& s, void* object);
    void AddStrings(const TStrings& other);
    virtual void Assign(const TStrings& other); // replaces the contents with a copy of other's
    // First index whose string equals s (ignoring case unless the list is case-sensitive), or -1.
    virtual int32_t IndexOf(std::string_view s) const;
    std::string operator[](int32_t index) const { return Get(index); }

    // The strings joined by line feeds, one after each string.
    std::string GetText() const;
    // Replaces the contents by the lines of text; CR, LF and CR LF all end a line.
    void SetText(std::string_view text);

protected:
    virtual int CompareStrings(std::string_view a, std::string_view b) const;
};

enum TDuplicates : uint8_t { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
public:
    int32_t GetCount() const override { return static_cast<int32_t>(Items.size()); }
    std::string Get(int32_t index) const override;
    void Put(int32_t index, const std::string& s) override; // not allowed while sorted
    void* GetObject(int32_t index) const override;
    void PutObject(int32_t index, void* object) override;
    void Insert(int32_t index, const std::string& s) override; // not allowed while sorted
    void Delete(int32_t index) override;
    void Clear() override { Items.clear(); }
    int32_t Add(const std::string& s) override;
    int32_t IndexOf(std::string_view s) const override;

    // Binary search of a sorted list: true when found; index is the match or the insertion place.
    bool Find(std::string_view s, int32_t& index) const;
    void Sort();

    bool GetSorted() const { return Sorted; }
    void SetSorted(bool value); // switching on sorts the list
    bool GetCaseSensitive() const { return CaseSensitive; }
    void SetCaseSensitive(bool value); // re-sorts a sorted list

    // How a sorted list treats an Add of a string it already has: ignore it (Add returns -1),
    // accept it, or raise EListError. An unsorted list accepts every string.
    TDuplicates Duplicates = dupIgnore;

protected:
    int CompareStrings(std::string_view a, std::string_view b) const override;

private:
    struct Item {
        std::string Text;
        void* Object = nullptr;
    };
    void CheckIndex(int32_t index) const;
    void CheckUnsorted() const;
    void InsertItem(int32_t index, const std::string& s);

    std::vector<Item> Items;
    bool Sorted = false;
    bool CaseSensitive = false;
};

} // namespace platform
