/*
 * Builds the modal About dialog: the product name in a doubled bold font, the version compiled in,
 * link labels for the web page, the support e-mail and another product, the credits, and an OK
 * button. The web and e-mail links are filled in showEvent from the current settings each time the
 * dialog is shown. The other texts are fixed once in the constructor. Link labels open their
 * targets through the platform service and, when that fails, show a message giving the address
 * instead.
 */
#include "uAbout.h"

#include "ui/FormParts.h"
#include "ui/PlatformServices.h"
#include "ui/uMessageBoxes.h"
#include "data/TSettings.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#ifndef TRENOVA_VERSION
// Used only when the build defines no version of its own. It must stay a string literal for
// QStringLiteral below.
#define TRENOVA_VERSION "2.3"
#endif

const QString TfAbout::kOtherProductUrl = QStringLiteral("https://www.veltrano.pl/sejfix/");

namespace {

QLabel *linkLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::RichText);
    // Link activation is left to the handler below rather than to Qt opening the link itself.
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The system opens the address, as everywhere else in the program; when
    // nothing could open it the user is told the address to use elsewhere.
    QObject::connect(label, &QLabel::linkActivated, label, [](const QString &link) {
        if (PlatformServices::openUrl(QUrl(link)))
            return;
        // For a mailto: link, the 7-character prefix is cut off, leaving the bare address for the
        // user to copy.
        const bool mail = link.startsWith(QLatin1String("mailto:"));
        TinfoForm::showInformation(
            QStringLiteral("Uwaga"),
            mail ? QStringLiteral("Nie udało się otworzyć programu pocztowego. Napisz na adres %1.").arg(link.mid(7))
                 : QStringLiteral("Nie udało się otworzyć przeglądarki internetowej. Adres strony: %1").arg(link));
    });
    return label;
}

QString link(const QString &target, const QString &text)
{
    // Both target and text are HTML-escaped, so characters such as & or quotes in the settings
    // values cannot break the anchor.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), text.toHtmlEscaped());
}

}  // namespace

TfAbout::TfAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fAbout"));
    setWindowTitle(QStringLiteral("Trenova"));
    setModal(true);

    tytul = FormParts::titleLabel(this, QStringLiteral("O programie"));
    produkt = new QLabel(QStringLiteral("Trenova"), this);
    produkt->setObjectName(QStringLiteral("produkt"));
    QFont big = produkt->font();
    // Doubles whatever point size the label inherited, so the name scales with the system font.
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    produkt->setFont(big);
    wersja = new QLabel(QStringLiteral("ver. ") + QStringLiteral(TRENOVA_VERSION), this);
    wersja->setObjectName(QStringLiteral("wersja"));
    www = linkLabel(this, QStringLiteral("www"));
    email = linkLabel(this, QStringLiteral("email"));
    innyProdukt = linkLabel(this, QStringLiteral("innyProdukt"));
    innyProdukt->setText(QStringLiteral("Sejfix – archiwizacja danych: ") + link(kOtherProductUrl, kOtherProductUrl));
    podziekowania = new QLabel(
        QStringLiteral("Program korzysta z bibliotek Qt (The Qt Company, licencja LGPL 3) oraz z systemu baz "
                       "danych Firebird (licencje IPL i IDPL). Ikony: zestaw Oxygen i Breeze (KDE, licencja LGPL). "
                       "Dziękujemy ich autorom."),
        this);
    podziekowania->setObjectName(QStringLiteral("podziekowania"));
    podziekowania->setWordWrap(true);
    ok1 = FormParts::dialogButton(this, QStringLiteral("ok1"), QStringLiteral("&OK"));
    connect(ok1, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tytul);
    layout->addWidget(produkt);
    layout->addWidget(wersja);
    layout->addWidget(www);
    layout->addWidget(email);
    layout->addWidget(innyProdukt);
    layout->addWidget(podziekowania, 1);
    layout->addWidget(ok1, 0, Qt::AlignRight);
    resize(440, 300);
}

void TfAbout::showEvent(QShowEvent *event)
{
    const TSettings &settings = TSettings::current();
    // Read on every show, so settings changed while the program runs appear the next time the
    // dialog opens.
    www->setText(link(settings.urlMain, settings.urlMain));
    email->setText(QStringLiteral("Pomoc techniczna: ")
                   + link(QStringLiteral("mailto:") + settings.email, settings.email));
    // The base handler runs after the texts are set, so the dialog is never shown with empty
    // links.
    QDialog::showEvent(event);
}
