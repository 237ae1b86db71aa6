/*
 * Turns an argument list into a request, an action plus the text to print, and leaves printing and
 * the exit status to the caller. The answers are tried in a fixed order: help, version, a parse
 * error, a stray argument, and last a plain run. No state is kept between calls, so the program
 * can read its arguments once before the window system exists and again afterwards.
 */
#include "bootstrap/CommandLine.h"

#include "bootstrap/ApplicationIdentity.h"

#include <QCommandLineParser>

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

const QString kDescription =
    u"Lists the movie files of your folders, looks each movie up on the web once and shows its "
    "title, rating, synopsis, plot summaries, cast and reviews beside the list, with its poster "
    "behind it.\n\n"
    "Qt's standard options (-platform, -style, -stylesheet, -reverse, ...) are accepted as Qt "
    "documents them."_s;

}  // namespace

CommandLineRequest ReadCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's own options are single-dash words: "-stylesheet" must not read as "-s -t ... -h".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(kDescription);
    const QCommandLineOption help({u"h"_s, u"help"_s, u"?"_s}, u"Shows this help and leaves."_s);
    const QCommandLineOption version({u"v"_s, u"version"_s},
                                     u"Shows the program's version and leaves."_s);
    parser.addOption(help);
    parser.addOption(version);

    // parse() only records what it finds, where process() would print and exit by itself. A false
    // result is held back until help and version are checked, because an option unknown to this
    // parser also makes it false.
    const bool parsed = parser.parse(arguments);
    if (parser.isSet(help)) {
        return {CommandLineAction::ShowHelp, parser.helpText()};
    }
    if (parser.isSet(version)) {
        return {CommandLineAction::ShowVersion, ProgramName() + u' ' + ProgramVersion() + u'\n'};
    }
    const QString seeHelp = u"\nTry --help for the options."_s;
    if (!parsed) {
        return {CommandLineAction::Fail, parser.errorText() + seeHelp + u'\n'};
    }
    if (!parser.positionalArguments().isEmpty()) {
        return {CommandLineAction::Fail,
                u"Unexpected argument '%1': the program takes no arguments."_s.arg(
                    parser.positionalArguments().constFirst()) +
                    seeHelp + u'\n'};
    }
    return {};
}

}  // namespace flickshelf
