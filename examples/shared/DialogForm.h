// The frame of the editors' modal forms: controls in a column of labelled rows, a line for
// what is wrong with the entries, and OK and Cancel buttons. Enter (or OK) accepts when Accept
// finds the entries good, Escape (or Cancel) cancels.
#pragma once

#include <platform/ui/Form.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace platform {
class TComboBox;
class TControl;
class TLabel;
class TSpeedButton;
} // namespace platform

namespace examples_shared {

class TDialogForm : public platform::TForm {
public:
    static constexpr int32_t Margin = 8;
    static constexpr int32_t LabelWidth = 120;
    static constexpr int32_t RowHeight = 28;

    TDialogForm(platform::TComponent* AOwner, const std::string& Caption, int32_t ContentWidth);

    // What Accept last found wrong, "" when nothing.
    std::string GetProblem() const;

protected:
    // Puts Control in the next row, with Caption left of it (no label for ""), Height pixels high
    // (0: RowHeight - 4); the form grows to hold it and the buttons below.
    void AddRow(const std::string& Caption, platform::TControl& Control, int32_t Height = 0);
    // A row with a combo box of Names, entry Chosen selected.
    platform::TComboBox* AddChoices(const std::string& Caption, std::initializer_list<const char*> Names,
                                    int32_t Chosen);
    // Checks the entries: "" lets the form close with mrOk, anything else is shown and keeps
    // it open.
    virtual std::string Accept() { return ""; }
    // Enter and Escape with no row focused answer as they do in a row.
    void KeyDown(uint16_t& Key, platform::TShiftState Shift) override;

private:
    void AnswerKey(uint16_t& Key, bool EnterAccepts); // Enter accepts (when it may), Escape cancels
    void TryAccept();
    void PlaceButtons();

    int32_t ContentWidth;
    int32_t NextTop = Margin;
    platform::TLabel* ProblemLine;
    platform::TSpeedButton* OkButton;
    platform::TSpeedButton* CancelButton;
};

} // namespace examples_shared
