#pragma once

#include <QString>
#include <QStringList>

namespace flickshelf {

// What the command line asks for. The program takes no arguments of its own beyond --help and
// --version; Qt's standard options (-platform, -style, ...) are taken out by QApplication first.
enum class CommandLineAction {
    Run,          // start the window
    ShowHelp,     // print `text` on standard output, leave with status 0
    ShowVersion,  // print `text` on standard output, leave with status 0
    Fail,         // print `text` on standard error, leave with kCommandLineErrorStatus
};

struct CommandLineRequest {
    CommandLineAction action = CommandLineAction::Run;
    QString text;
};

inline constexpr int kCommandLineErrorStatus = 2;

// Reads the program's arguments (the program's own path first). --help and --version win over
// anything else on the line, so they are answered even beside options only Qt knows.
CommandLineRequest ReadCommandLine(const QStringList& arguments);

}  // namespace flickshelf
