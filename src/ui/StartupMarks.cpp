#include "ui/StartupMarks.h"

#include <QAbstractScrollArea>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

namespace flickshelf {

Q_LOGGING_CATEGORY(lcStartup, "flickshelf.startup", QtWarningMsg)

namespace {

// The process's start in milliseconds since the epoch, where the system tells it.
qint64 ProcessStartMs() {
#ifdef Q_OS_LINUX
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray line = stat.readAll();
    // Field 22, after the parenthesised command name, is the start in clock ticks since boot.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (fields.size() < 20 || !uptime.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const double sinceBoot = uptime.readAll().split(' ').value(0).toDouble();
    const double startedAfterBoot =
        fields.at(19).toDouble() / static_cast<double>(sysconf(_SC_CLK_TCK));
    return QDateTime::currentMSecsSinceEpoch() -
           static_cast<qint64>((sinceBoot - startedAfterBoot) * 1000);
#else
    return -1;
#endif
}

class PaintMark final : public QObject {
public:
    PaintMark(QWidget& watched, const char* milestone) : QObject(&watched), milestone_(milestone) {
        watched.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // The mark follows the paint it announces, at the next turn of the event loop.
            watched->removeEventFilter(this);
            QTimer::singleShot(0, [milestone = milestone_] { MarkStartup(milestone); });
            deleteLater();
        }
        return false;
    }

private:
    const char* milestone_;
};

}  // namespace

void MarkStartup(const char* milestone) {
    if (lcStartup().isInfoEnabled()) {
        static const qint64 startMs = ProcessStartMs();
        qCInfo(lcStartup, "%s at %lld ms", milestone,
               static_cast<long long>(QDateTime::currentMSecsSinceEpoch() - startMs));
    }
}

void MarkStartupWhenPainted(QWidget& widget, const char* milestone) {
    if (!lcStartup().isInfoEnabled()) {
        return;
    }
    auto* area = qobject_cast<QAbstractScrollArea*>(&widget);
    new PaintMark(area != nullptr ? *area->viewport() : widget, milestone);
}

}  // namespace flickshelf
