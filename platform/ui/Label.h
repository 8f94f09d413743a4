// TCustomLabel / TLabel: a caption without a window of its own. "&x" in the caption underlines x
// and makes Alt+x (with the parent form's keyboard) focus the FocusControl; "&&" shows one "&".
// The label can follow its text's size, wrap at its width, and greys out when disabled.
#pragma once

#include <platform/ui/GraphicControl.h>
#include <platform/ui/WinControl.h>

#include <cstdint>
#include <string>

namespace platform {

// Where a caption sits from top to bottom.
enum TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };

// Whether the caption has "&" + a character equal to Key (letters in either case), "&&" not
// counting: the test of accelerator keys, Key being a character or a virtual key code.
bool IsAccel(uint32_t Key, const std::string& Caption);

class TCustomLabel : public TGraphicControl {
public:
    // Publishes nothing of its own: a descendant chooses what it stores (TLabel all of it).
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    // 65 x 17 pixels, AutoSize on, left-justified at the top, the parent's colour and font,
    // opaque, accelerators shown, no word wrap.
    explicit TCustomLabel(TComponent* AOwner);

    bool GetAutoSize() const { return AutoSize; }
    // On: the label takes the size of its text (without WordWrap) or the height of its wrapped
    // text at its width, whenever caption, font or these settings change, and after Loaded. A
    // right-justified label keeps its right edge.
    void SetAutoSize(bool Value);
    TAlignment GetAlignment() const { return Alignment; }
    void SetAlignment(TAlignment Value);
    TTextLayout GetLayout() const { return Layout; }
    void SetLayout(TTextLayout Value);
    bool GetShowAccelChar() const { return ShowAccelChar; }
    // Off: "&" is an ordinary character and the label has no accelerator.
    void SetShowAccelChar(bool Value);
    bool GetTransparent() const { return Transparent; }
    // On: only the text is drawn, over whatever lies behind the label.
    void SetTransparent(bool Value);
    bool GetWordWrap() const { return WordWrap; }
    // On: the caption breaks between words to fit the label's width.
    void SetWordWrap(bool Value);
    // The windowed control the accelerator focuses (not owned); forgotten when it is freed.
    TWinControl* GetFocusControl() const { return FocusControl; }
    void SetFocusControl(TWinControl* Value);

    void Dispatch(TMessage& Message) override;
    void Loaded() override;

protected:
    void Paint() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CMTextChanged(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    // Focuses FocusControl when the character in WParam is the label's accelerator (Result 1).
    virtual void CMDialogChar(TMessage& Message);

private:
    uint32_t TextFormat() const;
    // The box the text takes drawn from the top-left of Area, whose width limits wrapped lines.
    TRect TextRect(const TRect& Area) const;
    void AdjustBounds();
    void TextChanged();

    bool AutoSize = true;
    TAlignment Alignment = taLeftJustify;
    TTextLayout Layout = tlTop;
    bool ShowAccelChar = true;
    bool Transparent = false;
    bool WordWrap = false;
    TWinControl* FocusControl = nullptr;
};

class TLabel : public TCustomLabel {
public:
    // Publishes Alignment, AutoSize, Caption, FocusControl, Layout, ParentColor (default on),
    // ShowAccelChar, Transparent and WordWrap, with the defaults above.
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
};

} // namespace platform
