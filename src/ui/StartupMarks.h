#pragma once

#include <QLoggingCategory>

class QWidget;

namespace flickshelf {

// Start-up milestones, for measuring the whole program from outside: with the rule
// "flickshelf.startup.info=true" (QT_LOGGING_RULES) each is written to the log as it is reached,
// with the milliseconds since the process started. Off by default.
Q_DECLARE_LOGGING_CATEGORY(lcStartup)

void MarkStartup(const char* milestone);

// Marks `milestone` when `widget` is next painted (its viewport, for a scroll area).
void MarkStartupWhenPainted(QWidget& widget, const char* milestone);

}  // namespace flickshelf
