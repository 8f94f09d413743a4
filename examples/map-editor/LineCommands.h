// The map editor driven line by line without a display (a test, a script): each line of standard
// input is one command, each answer one line of standard output. Input goes through the platform's
// input path as a person's would; message boxes and file dialogs are answered from what the
// commands queued, and each is reported as it comes up.
//   cell C R        "cell C R X Y W H TILE FLAGS PALETTE VALUES...": where map cell (C, R) shows
//                   in the window (top-left X, Y and size W x H, the window's pixels as a shot
//                   holds them, the menu bar included), the tile
//                   number, flags and palette word it holds and its value of each property
//   map             "map W H PROPS modified|saved FILE" (FILE "-" for a map without one)
//   defs            "defs" and NAME/KIND/LARGEST/COLOUR of each property definition
//   inits P         "inits" and property P's initial value of each tile number
//   where           "where X Y TX TY": the screen pixels of map cell (0, 0)'s top-left corner
//                   and of the middle of the tile list's row of tile 1
//   status          "status TEXT" of the status line
//   point C R       moves the pointer over map cell (C, R); click C R [right]: clicks it;
//   drag C R C2 R2  drags the left button from one cell to the other; pick N: clicks tile N in the
//                   tile list (in view); value P TEXT: clicks property strip P's box, empties
//                   it and types TEXT; each prints its name when done
//   session         runs the scripted session (as for --screenshot) and prints "session done"
// and the commands every editor takes (key, post, type, answer, caption, shot, quit; see
// examples/shared/LineDriver.h).
#pragma once

#include <examples/shared/LineDriver.h>

#include <sstream>
#include <string>

namespace map_editor {

class TMapForm;

class TLineCommands {
public:
    // Answers the headless backend's message boxes and file dialogs while it lives, and reports
    // each modal form of the editor's as it shows ("shown CAPTION").
    explicit TLineCommands(TMapForm& Form);
    ~TLineCommands();
    TLineCommands(const TLineCommands&) = delete;
    TLineCommands& operator=(const TLineCommands&) = delete;

    void Run(const std::string& Line);

private:
    bool Run(const std::string& Command, std::istringstream& Words); // the map editor's own

    TMapForm& Form;
    examples_shared::TLineDriver Driver;
};

} // namespace map_editor
