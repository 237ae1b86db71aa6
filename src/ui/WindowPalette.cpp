/*
 * Builds a palette from one window colour by setting the same list of roles for the active,
 * inactive and disabled groups, with fixed colours for text and fields and with shades of the
 * window colour for the edges.
 */
#include "ui/WindowPalette.h"

namespace flickshelf {

QPalette FixedWindowPalette(const QColor& window) {
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor greyedText(0x60, 0x60, 0x60);
    QPalette palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Disabled differs from the other two groups in its text colours and its highlight alone;
        // active and inactive are alike, so a selection keeps its look when the window loses the
        // focus.
        const bool disabled = group == QPalette::Disabled;
        const QColor text = disabled ? greyedText : black;
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, white);
        palette.setColor(group, QPalette::AlternateBase, window.lighter(115));
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::PlaceholderText, greyedText);
        palette.setColor(group, QPalette::Button, window);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::BrightText, white);
        palette.setColor(group, QPalette::Light, white);
        palette.setColor(group, QPalette::Midlight, window.lighter(115));
        palette.setColor(group, QPalette::Mid, window.darker(150));
        // A factor of 200 halves the brightness and 150 divides it by 1.5: a grey of 192 gives 96
        // here and 128 for Mid.
        palette.setColor(group, QPalette::Dark, window.darker(200));
        palette.setColor(group, QPalette::Shadow, black);
        palette.setColor(group, QPalette::Highlight,
                         disabled ? window.darker(150) : QColor(0, 0, 128));
        palette.setColor(group, QPalette::HighlightedText, white);
        palette.setColor(group, QPalette::Link, QColor(0, 0, 238));
        palette.setColor(group, QPalette::LinkVisited, QColor(85, 26, 139));
        palette.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 220));
        palette.setColor(group, QPalette::ToolTipText, black);
    }
    return palette;
}

}  // namespace flickshelf
