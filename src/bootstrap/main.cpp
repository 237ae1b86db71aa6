#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Reelnook"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Flickshelf"));
    window.show();
    return QApplication::exec();
}
