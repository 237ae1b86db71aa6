#pragma once

namespace flickshelf {

class RichTextBox;

// The welcome text the information pane shows until a movie is selected, written at the pane's
// insertion point at the base font size + 5. It sets no font name: the pane's own font applies.
void ShowWelcomeText(RichTextBox& pane, int textFontSize);

}  // namespace flickshelf
