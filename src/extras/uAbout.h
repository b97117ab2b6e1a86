#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "O programie": the product, the version this build carries, the maker's
// addresses from the settings and the credits.
class TfAbout : public QDialog {
    Q_OBJECT
public:
    static const QString kOtherProductUrl;

    explicit TfAbout(QWidget *parent = nullptr);

    QLabel *tytul;
    QLabel *produkt;
    QLabel *wersja;
    QLabel *www;
    QLabel *email;
    QLabel *innyProdukt;
    QLabel *podziekowania;
    QPushButton *ok1;

protected:
    // The addresses may change while the program runs (update check).
    void showEvent(QShowEvent *event) override;
};
