/*
 * Builds a modal form from the top down: NextTop marks where the next row goes, and adding a row
 * moves it on, then places the problem line and buttons again below it and resizes the form. The
 * OK button and the Enter key both end in TryAccept, which asks the virtual Accept for a verdict;
 * Cancel and Escape set ModalResult directly. Rows are added through AddRow, which also hooks
 * their keys.
 */
#include <examples/shared/DialogForm.h>

#include <platform/ui/ComboBox.h>
#include <platform/ui/Grid.h>
#include <platform/ui/Label.h>
#include <platform/ui/Messages.h>
#include <platform/ui/SpeedButton.h>
#include <platform/ui/WinControl.h>

namespace examples_shared {

namespace {

constexpr int32_t ButtonWidth = 80;
constexpr int32_t ButtonHeight = 24;

} // namespace

TDialogForm::TDialogForm(platform::TComponent* AOwner, const std::string& Caption, int32_t AContentWidth)
    : platform::TForm(AOwner), ContentWidth(AContentWidth), ProblemLine(new platform::TLabel(this)),
      OkButton(new platform::TSpeedButton(this)), CancelButton(new platform::TSpeedButton(this))
{
    SetCaption(Caption);
    ProblemLine->SetParent(this);
    ProblemLine->SetAutoSize(false);
    ProblemLine->GetFont().SetColor(platform::clMaroon);
    for (platform::TSpeedButton* button : {OkButton, CancelButton}) {
        button->SetParent(this);
        button->SetCaption(button == OkButton ? "OK" : "Cancel");
    }
    OkButton->OnClick = [this](platform::TObject*) { TryAccept(); };
    CancelButton->OnClick = [this](platform::TObject*) { ModalResult = platform::mrCancel; };
    // NextTop still equals Margin here, so a form without rows already has a valid size and button
    // positions.
    PlaceButtons();
}

std::string TDialogForm::GetProblem() const { return ProblemLine->GetText(); }

void TDialogForm::AddRow(const std::string& Caption, platform::TControl& Control, int32_t Height)
{
    // The default of 24 plus the gap of 4 added to NextTop below makes rows advance by exactly
    // RowHeight.
    const int32_t h = Height > 0 ? Height : RowHeight - 4;
    int32_t left = Margin;
    if (!Caption.empty()) {
        auto* label = new platform::TLabel(this);
        label->SetParent(this);
        label->SetCaption(Caption);
        label->SetBounds(Margin, NextTop + 3, LabelWidth, RowHeight - 8);
        left += LabelWidth;
    }
    Control.SetParent(this);
    // The right edge stays at Margin + ContentWidth with or without a label; a label takes its 120
    // pixels from the control's width.
    Control.SetBounds(left, NextTop, ContentWidth - (left - Margin), h);
    // Enter accepts and Escape cancels from every row; in a control that takes Enter for itself
    // (the column grid) Ctrl+Enter accepts.
    if (auto* windowed = dynamic_cast<platform::TWinControl*>(&Control)) {
        const bool ownEnter = dynamic_cast<platform::TCustomGrid*>(windowed) != nullptr;
        // This replaces an OnKeyDown handler the control already had, and one assigned after
        // AddRow would replace this one, losing Enter and Escape in that row.
        windowed->OnKeyDown = [this, ownEnter](platform::TObject*, uint16_t& Key, platform::TShiftState Shift) {
            AnswerKey(Key, !ownEnter || (Shift & platform::ssCtrl));
        };
    }
    NextTop += h + 4;
    PlaceButtons();
}

platform::TComboBox* TDialogForm::AddChoices(const std::string& Caption, std::initializer_list<const char*> Names,
                                             int32_t Chosen)
{
    auto* combo = new platform::TComboBox(this);
    AddRow(Caption, *combo);
    for (const char* name : Names)
        combo->GetItems().Add(name);
    combo->SetItemIndex(Chosen);
    return combo;
}

void TDialogForm::PlaceButtons()
{
    ProblemLine->SetBounds(Margin, NextTop, ContentWidth, RowHeight - 8);
    const int32_t top = NextTop + RowHeight;
    // The buttons are aligned from the right: a ContentWidth of 300 puts Cancel at 228, OK at 140,
    // and makes the client area 316 wide.
    CancelButton->SetBounds(Margin + ContentWidth - ButtonWidth, top, ButtonWidth, ButtonHeight);
    OkButton->SetBounds(CancelButton->GetLeft() - Margin - ButtonWidth, top, ButtonWidth, ButtonHeight);
    SetClientWidth(ContentWidth + 2 * Margin);
    SetClientHeight(top + ButtonHeight + Margin);
}

void TDialogForm::AnswerKey(uint16_t& Key, bool EnterAccepts)
{
    if (Key == platform::VK_RETURN && EnterAccepts) {
        // Zeroing the key marks it as used, so later handling, such as the inherited KeyDown, does
        // not act on it again.
        Key = 0;
        TryAccept();
    } else if (Key == platform::VK_ESCAPE) {
        Key = 0;
        ModalResult = platform::mrCancel;
    }
}

void TDialogForm::KeyDown(uint16_t& Key, platform::TShiftState Shift)
{
    AnswerKey(Key, true);
    platform::TForm::KeyDown(Key, Shift);
}

void TDialogForm::TryAccept()
{
    // The problem line is set on success too, which clears a message left by an earlier attempt.
    const std::string problem = Accept();
    ProblemLine->SetCaption(problem);
    if (problem.empty())
        ModalResult = platform::mrOk;
}

} // namespace examples_shared
