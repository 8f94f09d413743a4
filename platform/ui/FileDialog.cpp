/*
 * Runs a modal dialog that lets the user pick a file path for opening or saving, built from a
 * folder listing, a name field and two buttons. The listing and the field feed the same two steps:
 * ListFolder shows a folder and makes it current, and Accept resolves a name against that folder
 * and checks it. Accept stores the path and sets ModalResult to mrOk, while the cancelling paths
 * set only mrCancel. PromptForFileName wraps this and returns the path, or nothing when the dialog
 * was not confirmed.
 */
#include <platform/ui/FileDialog.h>

#include <platform/base/StrUtils.h>
#include <platform/ui/Application.h>
#include <platform/ui/Edit.h>
#include <platform/ui/Form.h>
#include <platform/ui/HeadlessBackend.h>
#include <platform/ui/Label.h>
#include <platform/ui/ListBox.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Screen.h>
#include <platform/ui/SpeedButton.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr int32_t DialogWidth = 440;
constexpr int32_t DialogHeight = 340;
constexpr int32_t Margin = 8;
constexpr int32_t ButtonWidth = 75;
constexpr int32_t ButtonHeight = 23;
constexpr int32_t EditHeight = 21;
// Stands in the list without a trailing slash, unlike the other folders, so the code that reads an
// entry compares with it separately.
const char* const ParentEntry = "..";

bool EndsWithNoCase(const std::string& Name, const std::string& Suffix)
{
    // The size test comes first because the subtraction would wrap around for a name shorter than
    // the suffix. "PHOTO.BMP" ends with ".bmp" here.
    return Name.size() >= Suffix.size() && SameText(Name.substr(Name.size() - Suffix.size()), Suffix);
}

// A typed name with "~" for the home folder and relative to Folder, made absolute and tidied.
fs::path Resolve(const std::string& Typed, const fs::path& Folder)
{
    fs::path p = Typed;
    // Only "~" alone or before a slash means the home folder; "~abc" stays an ordinary name. For
    // "~/docs" the first 2 characters are dropped, for "~" just the 1 there is. An unset or empty
    // HOME counts as "/".
    if (Typed == "~" || Typed.starts_with("~/")) {
        const char* home = std::getenv("HOME");
        p = fs::path(home && *home ? home : "/") / Typed.substr(std::min<size_t>(Typed.size(), 2));
    }
    if (p.is_relative())
        p = Folder / p;
    // Works on the text of the path without reading the disk: "/a/b/../c" becomes "/a/c".
    p = p.lexically_normal();
    // "dir/" names the folder, not an empty file name in it.
    if (p.has_parent_path() && p.filename().empty())
        p = p.parent_path();
    return p;
}

// The form behind PromptForFileName. Folder is the folder now listed and the base for relative
// names; Chosen has a value only once Accept has passed a file.
class TFileDialogForm : public TForm {
public:
    // Builds the controls before listing the start folder, since ListFolder fills the list box and
    // the folder label.
    TFileDialogForm(const TFileDialogOptions& Options, TCustomForm* Over) : TForm(nullptr), Options(Options)
    {
        SetCaption(Options.Title);
        FolderLabel = new TLabel(this);
        FolderLabel->SetParent(this);
        FolderLabel->SetBounds(Margin, Margin, DialogWidth - 2 * Margin, 16);
        FolderLabel->SetName("Folder");
        Entries = new TListBox(this);
        Entries->SetName("Entries");
        Entries->SetParent(this);
        // The height is what the other rows leave: 340 - 32 - 20 - 21 - 23 = 244. The list thus
        // ends at 272, one margin above the name row at 280.
        Entries->SetBounds(Margin, Margin + 20, DialogWidth - 2 * Margin,
                           DialogHeight - 4 * Margin - 20 - EditHeight - ButtonHeight);
        Entries->OnClick = [this](TObject*) { EntryClicked(); };
        Entries->OnDblClick = [this](TObject*) { EntryChosen(); };
        Entries->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState) { HandleKey(Key, true); };
        const int32_t nameTop = DialogHeight - 2 * Margin - ButtonHeight - EditHeight;
        auto* nameLabel = new TLabel(this);
        nameLabel->SetParent(this);
        nameLabel->SetCaption("File &name:");
        nameLabel->SetBounds(Margin, nameTop + 3, 70, 16);
        NameEdit = new TEdit(this);
        NameEdit->SetName("FileName");
        NameEdit->SetParent(this);
        NameEdit->SetBounds(Margin + 74, nameTop, DialogWidth - 2 * Margin - 74, EditHeight);
        NameEdit->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState) { HandleKey(Key, false); };
        nameLabel->SetFocusControl(NameEdit);
        const int32_t buttonTop = DialogHeight - Margin - ButtonHeight;
        // Counts from the right edge: OK starts at 440 - 2 * 83 = 274 and ends at 349, one margin
        // before Cancel at 357.
        AddButton("OK", Options.MustExist ? "&Open" : "&Save", DialogWidth - 2 * (Margin + ButtonWidth), buttonTop,
                  [this] { Accept(NameEdit->GetText()); });
        AddButton("Cancel", "Cancel", DialogWidth - Margin - ButtonWidth, buttonTop,
                  [this] { ModalResult = mrCancel; });

        // A folder part in the proposed name wins over Options.Folder: "docs/a.txt" starts in
        // "docs" with "a.txt" in the name field. A plain name leaves the given folder in force, or
        // the current directory when none was given.
        fs::path start = Options.Folder.empty() ? fs::path{} : Resolve(Options.Folder, fs::current_path());
        std::string name = Options.FileName;
        if (!name.empty()) {
            const fs::path proposed = Resolve(name, start.empty() ? fs::current_path() : start);
            if (start.empty() || fs::path(name).has_parent_path())
                start = proposed.parent_path();
            name = proposed.filename().string();
        }
        // A start folder that cannot be listed falls back to the current directory without a
        // message.
        if (start.empty() || !ListFolder(start, false))
            ListFolder(fs::current_path(), false);
        NameEdit->SetText(name);

        const TPoint corner = Screen->CenteredOver(Over, DialogWidth, DialogHeight);
        SetBounds(corner.X, corner.Y, DialogWidth, DialogHeight);
    }

    const std::string& GetChosen() const { return Chosen; }

    void Dispatch(TMessage& Message) override
    {
        // Closing the window counts as Cancel; the message stops here and does not reach the base
        // form.
        if (Message.Msg == WM_CLOSE) {
            ModalResult = mrCancel;
            return;
        }
        TForm::Dispatch(Message);
    }

protected:
    void CMVisibleChanged(TMessage& Message) override
    {
        TForm::CMVisibleChanged(Message);
        // Waits until the form is visible. As this focus does not come from a click, the edit
        // selects the proposed name and typing replaces it.
        if (GetVisible() && NameEdit->CanFocus())
            NameEdit->SetFocus();
    }

private:
    void AddButton(const std::string& Name, const std::string& Caption, int32_t Left, int32_t Top,
                   std::function<void()> Press)
    {
        auto* b = new TSpeedButton(this);
        b->SetName(Name);
        b->SetCaption(Caption);
        b->SetParent(this);
        b->SetBounds(Left, Top, ButtonWidth, ButtonHeight);
        b->OnClick = [Press = std::move(Press)](TObject*) { Press(); };
    }

    // Lists Path's folders, then its files that match, each group by name; false (and a message
    // when Report) when the folder cannot be read, leaving the listing as it was.
    bool ListFolder(const fs::path& Path, bool Report)
    {
        // Names are collected here first, and the list box is touched only after the whole folder
        // has been read; that is what keeps the old listing on failure.
        std::vector<std::string> folders, files;
        std::error_code error;
        fs::directory_iterator it(Path, fs::directory_options::skip_permission_denied, error);
        // An error while stepping also ends the loop, so a folder read only in part is reported as
        // failed and not shown.
        for (; !error && it != fs::directory_iterator(); it.increment(error)) {
            const std::string name = it->path().filename().string();
            // An entry whose type cannot be read is treated as a file and does not fail the
            // listing.
            std::error_code ignored;
            if (it->is_directory(ignored))
                folders.push_back(name + "/");
            else if (Matches(name))
                files.push_back(name);
        }
        if (error) {
            if (Report)
                MessageBox(GetHandle(), Path.string() + "\n" + error.message(), GetCaption(), MB_OK | MB_ICONERROR);
            return false;
        }
        // Compares character codes, so "Zoo" comes before "apple".
        std::sort(folders.begin(), folders.end());
        std::sort(files.begin(), files.end());
        Folder = Path;
        TStrings& items = Entries->GetItems();
        items.Clear();
        // The root has no folder above it and gets no parent entry.
        if (Path.has_parent_path() && Path != Path.root_path())
            items.Add(ParentEntry);
        for (const std::string& f : folders)
            items.Add(f);
        for (const std::string& f : files)
            items.Add(f);
        FolderLabel->SetCaption(Folder.string());
        return true;
    }

    // An empty list of extensions lets all files through. Folders are not tested, so the user can
    // still move through them.
    bool Matches(const std::string& Name) const
    {
        if (Options.Extensions.empty())
            return true;
        return std::any_of(Options.Extensions.begin(), Options.Extensions.end(),
                           [&](const std::string& e) { return EndsWithNoCase(Name, e); });
    }

    // Gives an empty string when nothing is selected, which both callers take as nothing to do.
    std::string SelectedEntry() const
    {
        const int32_t i = Entries->GetItemIndex();
        return i < 0 ? std::string{} : Entries->GetItems()[i];
    }

    // Only a file's name is copied to the field; clicking a folder keeps the name typed so far.
    void EntryClicked()
    {
        const std::string entry = SelectedEntry();
        if (!entry.empty() && entry != ParentEntry && !entry.ends_with('/'))
            NameEdit->SetText(entry);
    }

    // Opens folders and passes a file to Accept, so a double click meets the same checks as a
    // typed name. For "docs/" the slash is removed before the name is joined to Folder.
    void EntryChosen()
    {
        const std::string entry = SelectedEntry();
        if (entry == ParentEntry)
            ListFolder(Folder.parent_path(), true);
        else if (entry.ends_with('/'))
            ListFolder(Folder / entry.substr(0, entry.size() - 1), true);
        else if (!entry.empty())
            Accept(entry);
    }

    // Enter does Enter's work, Backspace in the list goes up a folder, Escape cancels.
    void HandleKey(uint16_t& Key, bool InList)
    {
        // In the list Enter acts on the selected entry, in the name field on the typed text.
        if (Key == VK_RETURN)
            InList ? EntryChosen() : Accept(NameEdit->GetText());
        else if (Key == VK_BACK && InList)
            ListFolder(Folder.parent_path(), true);
        else if (Key == VK_ESCAPE)
            ModalResult = mrCancel;
        else
            return;
        // Tells the control that the key is used up; the edit then skips its own handling. Other
        // keys return above unchanged, so arrows and editing keys keep working.
        Key = 0;
    }

    // Takes a typed or chosen name: a folder is entered; a file is checked against the options
    // and, when it passes, ends the dialog.
    void Accept(const std::string& Typed)
    {
        if (Typed.empty())
            return;
        fs::path p = Resolve(Typed, Folder);
        std::error_code error;
        // The field is emptied only when the folder could be listed; otherwise the typed text
        // stays for correction.
        if (fs::is_directory(p, error)) {
            if (ListFolder(p, true))
                NameEdit->SetText("");
            return;
        }
        // With ".txt", "notes" becomes "notes.txt", but an existing file called "notes" is taken
        // as it is.
        if (!Options.DefaultExtension.empty() && p.extension().empty() && !fs::exists(p, error))
            p += Options.DefaultExtension;
        // Shows the path with any extension added above. ModalResult is not set, so the dialog
        // stays open for another name.
        const auto Refuse = [&](const std::string& Why) {
            MessageBox(GetHandle(), p.string() + "\n" + Why, GetCaption(), MB_OK | MB_ICONWARNING);
        };
        if (!fs::is_directory(p.parent_path(), error))
            return Refuse("The folder does not exist.");
        const bool exists = fs::exists(p, error);
        // Something that exists but is not a regular file, such as a device, is refused with its
        // own message.
        if (Options.MustExist && !(exists && fs::is_regular_file(p, error)))
            return Refuse(exists ? "This is not a file." : "The file does not exist.");
        // The question appears only for an existing file with the option on. Any answer but Yes
        // returns to the dialog, and No is the default button.
        if (Options.ConfirmOverwrite && exists &&
            MessageBox(GetHandle(), p.string() + " already exists.\nDo you want to replace it?", GetCaption(),
                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
            return;
        Chosen = p.string();
        ModalResult = mrOk;
    }

    TFileDialogOptions Options;
    fs::path Folder;
    std::string Chosen;
    TLabel* FolderLabel = nullptr;
    TListBox* Entries = nullptr;
    TEdit* NameEdit = nullptr;
};

} // namespace

std::optional<std::string> PromptForFileName(HWND Owner, const TFileDialogOptions& Options)
{
    // A headless backend with a handler answers in place of the dialog, so no form is created.
    if (auto* headless = dynamic_cast<THeadlessBackend*>(&Application->GetBackend());
        headless && headless->OnFileDialog)
        return headless->OnFileDialog(Options);
    // An Owner that leads to no control gives null, and the dialog is then placed without a form
    // to centre over.
    auto* owner = dynamic_cast<TControl*>(FindWindowTarget(Owner));
    TFileDialogForm dialog(Options, owner ? owner->GetParentForm() : nullptr);
    if (dialog.ShowModal() != mrOk)
        return std::nullopt;
    return dialog.GetChosen();
}

} // namespace platform
