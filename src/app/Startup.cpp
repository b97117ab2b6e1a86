#include "Startup.h"

#include "app/AppWindows.h"
#include "app/SignalHandling.h"
#include "app/StartupConnection.h"
#include "app/uMain.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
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

QWidget *showSplash()
{
    auto *splash = new SplashWindow;
    splash->show();
    QCoreApplication::processEvents();
    return splash;
}

void showMainAfterSplash(QWidget *splash, TfMain &main, int holdMs)
{
    // The splash stays on top of everything, so the main window and the
    // login it brings up come only once it is gone: shown together, the
    // splash would hide the login's fields.
    QPointer<TfMain> target(&main);
    // The connection is made while the splash is held: once the main
    // window is shown the login follows at once.
    QTimer::singleShot(0, &main, [target] {
        if (target && target->windows() && target->windows()->db)
            StartupConnection::begin(*target->windows()->db);
    });
    QTimer::singleShot(holdMs, splash, [splash, target] {
        splash->hide();
        splash->deleteLater();
        if (!target)
            return;
        if (QScreen *screen = QGuiApplication::primaryScreen())
            target->move(screen->availableGeometry().center() - target->rect().center());
        target->show();
    });
}

int runTrenova(QApplication &app)
{
    QWidget *splash = showSplash();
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
    showMainAfterSplash(splash, main, 1000);
    const int code = app.exec();
    return main.hasEnded() ? code : 0;
}
