#include "Startup.h"

#include "app/AppWindows.h"
#include "app/SignalHandling.h"
#include "app/uMain.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {

// Borderless, always on top, centred: the product name while the windows
// are being created.
class SplashWindow : public QWidget {
public:
    SplashWindow() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    {
        setObjectName("fSplash");
        setAutoFillBackground(true);
        setStyleSheet("#fSplash { background: #6f94b8; } QLabel { color: white; }");
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(30, 24, 40, 24);
        auto *icon = new QLabel(this);
        icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(48, 48));
        auto *name = new QLabel("Trenova", this);
        QFont f = name->font();
        f.setPointSizeF(f.pointSizeF() * 2.5);
        f.setBold(true);
        name->setFont(f);
        row->addWidget(icon);
        row->addWidget(name);
        adjustSize();
        if (QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
};

}  // namespace

int runTrenova(QApplication &app)
{
    auto *splash = new SplashWindow;
    splash->show();
    QCoreApplication::processEvents();
    QApplication::setApplicationName("Trenova ");

    TfMain main(QCoreApplication::arguments());
    if (!main.createdOk()) {
        delete splash;
        QMessageBox::information(nullptr, "Informacja", "Trenova jest już uruchomiony!");
        return 0;
    }
    AppWindows windows(main);
    SignalHandling signalHandling(main);
    main.setWindows(&windows);
    AppWindows::lengthenHints(&main);

    // The splash stays one second after the last window is created.
    QTimer::singleShot(1000, splash, [splash] { splash->deleteLater(); });
    if (QScreen *screen = QGuiApplication::primaryScreen())
        main.move(screen->availableGeometry().center() - main.rect().center());
    main.show();
    const int code = app.exec();
    return main.hasEnded() ? code : 0;
}
