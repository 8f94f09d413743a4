// Sample classes for component stream tests and the stream's fuzz target: TSample publishes one
// property of every kind, nests other samples inside it (a parent of its own, like a control's)
// and logs its Loaded calls; TSampleItem is its collection's item. Live instances are counted, so
// a test sees whether a failed read left anything behind.
#pragma once

#include <platform/base/Collection.h>
#include <platform/base/Component.h>
#include <platform/base/StringList.h>
#include <platform/graphics/Color.h>
#include <platform/graphics/GraphicsObjects.h>

#include <cstdint>
#include <string>
#include <vector>

namespace samples {

using namespace platform;

enum TSampleShape : uint8_t { ssCircle, ssSquare, ssTriangle };
enum TSampleFlag : uint8_t { sfBold = 1 << 0, sfWide = 1 << 1, sfLocked = 1 << 2 };

inline int LiveSamples = 0; // TSample and TSampleItem objects that exist
inline std::vector<std::string> LoadedLog; // "Name" for each Loaded; "Name not loading" if csLoading was gone

class TSample;

// A plain persistent held by a sample: the nested-object kind.
class TSampleTitle : public TPersistent {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }
    std::string Text;
    int32_t Size = 8;
};

class TSampleItem : public TCollectionItem {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }
    explicit TSampleItem(TCollection* ACollection) : TCollectionItem(ACollection) { ++LiveSamples; }
    ~TSampleItem() override { --LiveSamples; }
    std::string Caption;
    int32_t Weight = 1;
    TColor Color = clBtnFace;
    TSample* Link = nullptr;
};

class TSample : public TComponent {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    explicit TSample(TComponent* AOwner) : TComponent(AOwner) { ++LiveSamples; }
    ~TSample() override { --LiveSamples; }

    int32_t Count = 0;
    // Refuses negative widths, so a read sees a setter raise.
    int32_t GetWidth() const { return Width; }
    void SetWidth(int32_t Value)
    {
        if (Value < 0)
            throw EInvalidOperation("negative width " + std::to_string(Value));
        Width = Value;
    }
    bool Active = false;
    TSampleShape Shape = ssCircle;
    uint8_t Flags = 0;
    std::string Caption;
    TColor Color = clWindow;
    TFont Font;
    TStringList Lines;
    TCollection Items{TSampleItem::ClassInfo};
    TSampleTitle Title;
    TSample* Buddy = nullptr;

    // Samples nest inside other samples of the same owner.
    TSample* ParentSample = nullptr;
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override { return ParentSample; }
    void SetParentComponent(TComponent* Value) override { ParentSample = As<TSample>(Value); }
    void GetChildren(const TGetChildProc& Proc, TComponent& Root) override
    {
        TComponent::GetChildren(Proc, Root);
        for (int32_t i = 0; i < Root.GetComponentCount(); ++i)
            if (auto* s = dynamic_cast<TSample*>(Root.GetComponent(i)); s && s->ParentSample == this)
                Proc(*s);
    }

    void Loaded() override
    {
        LoadedLog.push_back(GetName() + (GetComponentState() & csLoading ? "" : " not loading"));
        TComponent::Loaded();
    }

private:
    int32_t Width = 0;
};

inline const TClassInfo TSampleTitle::ClassInfo = MakeClassInfo<TSampleTitle>(
    "TSampleTitle", &TPersistent::ClassInfo,
    {
        TPublished<TSampleTitle>::String("Text", &TSampleTitle::Text, &TSampleTitle::Text, ""),
        TPublished<TSampleTitle>::Integer("Size", &TSampleTitle::Size, &TSampleTitle::Size, 8),
    });

inline const TClassInfo TSampleItem::ClassInfo = MakeClassInfo<TSampleItem>(
    "TSampleItem", &TPersistent::ClassInfo,
    {
        TPublished<TSampleItem>::String("Caption", &TSampleItem::Caption, &TSampleItem::Caption, ""),
        TPublished<TSampleItem>::Integer("Weight", &TSampleItem::Weight, &TSampleItem::Weight, 1),
        TPublished<TSampleItem>::Color("Color", &TSampleItem::Color, &TSampleItem::Color, clBtnFace),
        TPublished<TSampleItem>::Component("Link", &TSampleItem::Link, &TSampleItem::Link),
    });

inline const TClassInfo TSample::ClassInfo = MakeClassInfo<TSample>(
    "TSample", &TComponent::ClassInfo,
    {
        TPublished<TSample>::Integer("Count", &TSample::Count, &TSample::Count, 0),
        TPublished<TSample>::Integer("Width", &TSample::GetWidth, &TSample::SetWidth),
        TPublished<TSample>::Boolean("Active", &TSample::Active, &TSample::Active, false),
        TPublished<TSample>::Enumeration("Shape", {"ssCircle", "ssSquare", "ssTriangle"}, &TSample::Shape,
                                         &TSample::Shape, ssCircle),
        TPublished<TSample>::Set("Flags", {"sfBold", "sfWide", "sfLocked"}, &TSample::Flags, &TSample::Flags, 0),
        TPublished<TSample>::String("Caption", &TSample::Caption, &TSample::Caption, ""),
        TPublished<TSample>::Color("Color", &TSample::Color, &TSample::Color, clWindow),
        TPublished<TSample>::Object("Font", [](TSample& s) { return &s.Font; }),
        TPublished<TSample>::Strings(
            "Lines", [](TSample& s) { return &s.Lines; }, [](TSample& s) { return s.Lines.GetCount() > 0; }),
        TPublished<TSample>::Collection("Items", [](TSample& s) { return &s.Items; }),
        TPublished<TSample>::Object("Title", [](TSample& s) { return &s.Title; }),
        TPublished<TSample>::Component("Buddy", &TSample::Buddy, &TSample::Buddy),
    });

// A sample of every stored kind with two nested samples, one of them inside the other, and
// references between them; owned by nothing (the caller frees it).
inline TSample* FullSample()
{
    auto* root = new TSample(nullptr);
    root->SetName("Root");
    root->Count = -7;
    root->SetWidth(120);
    root->Active = true;
    root->Shape = ssTriangle;
    root->Flags = sfBold | sfLocked;
    root->Caption = "Tiles \"and\" maps";
    root->Color = clHighlight;
    root->Font.SetName("Arial");
    root->Font.SetHeight(-13);
    root->Font.SetPitch(fpFixed);
    root->Font.SetStyle(fsBold | fsUnderline);
    root->Font.SetColor(0x00123456);
    root->Lines.Add("first");
    root->Lines.Add("");
    root->Title.Text = "Title";
    auto* outer = new TSample(root);
    outer->SetName("Outer");
    outer->SetParentComponent(root);
    auto* inner = new TSample(root);
    inner->SetName("Inner");
    inner->SetParentComponent(outer);
    inner->Buddy = root;
    root->Buddy = inner;
    auto* item = static_cast<TSampleItem*>(root->Items.Add());
    item->Caption = "one";
    item->Link = outer;
    static_cast<TSampleItem*>(root->Items.Add())->Weight = 3;
    return root;
}

} // namespace samples
