/*
 * Writes the greeting piece by piece through the pane's Sel formatting, which stays in force from
 * one insertion to the next.
 */
#include "ui/WelcomeText.h"

#include "ui/RichTextBox.h"

namespace flickshelf {
namespace {

using namespace Qt::StringLiterals;

constexpr int kBlack = 0;
constexpr int kGreen = 65280;  // &H00FF00

struct WelcomePiece {
    QString text;
    bool bold;
    int colour;
};

}  // namespace

void ShowWelcomeText(RichTextBox& pane, int textFontSize) {
    const WelcomePiece pieces[] = {
        {u"Welcome to "_s, false, kBlack},
        {u"Flickshelf\r\n\r\n"_s, true, kGreen},
        {u"To get started: \r\nSelect your movies folder [or subfolders] using the "_s, false,
         kBlack},
        {u"Add Movies "_s, true, kBlack},
        {u"button on the top-left."_s, false, kBlack},
    };
    // Set once, as it holds for all the pieces; bold and colour change between them, so the loop
    // sets both before each insertion.
    pane.SetSelFontSize(textFontSize + 5);
    for (const WelcomePiece& piece : pieces) {
        pane.SetSelBold(piece.bold);
        pane.SetSelColor(piece.colour);
        pane.SelText(piece.text);
    }
}

}  // namespace flickshelf
