// The tile editor driven line by line (a test, a script; `tile-editor --commands`): each line of
// standard input is one command, each answer one line of standard output, the input going
// through the platform's input path as a person's would. The tile editor's own commands:
//   tiles           "tiles COUNT SELECTED SIZE modified|saved FILE": the tiles of the document, the
//                   selected one (-1 for none), the tile size (8x8, ...) and the file ("-" while
//                   untitled)
//   status          "status TEXT" of the status line
// and the commands every editor takes (key, post, type, answer, caption, shot, quit; see
// examples/shared/LineDriver.h). Menu commands go through their shortcuts: "key insert" inserts
// a tile, "key ctrl+z" undoes.
#pragma once

#include <examples/shared/LineDriver.h>

#include <sstream>
#include <string>

namespace tile_editor {

class TEditorForm;

class TLineCommands {
public:
    explicit TLineCommands(TEditorForm& Form);
    TLineCommands(const TLineCommands&) = delete;
    TLineCommands& operator=(const TLineCommands&) = delete;

    void Run(const std::string& Line) { Driver.Run(Line); }

private:
    bool Run(const std::string& Command, std::istringstream& Words); // the tile editor's own

    TEditorForm& Form;
    examples_shared::TLineDriver Driver;
};

} // namespace tile_editor
