#pragma once

#include "TipsFile.h"

#include <QDialog>
#include <QRandomGenerator>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;
class TSettings;

// The tip of the day. The tips are read once, when the window is created
// at start, so a tips file replaced by the update check takes effect at the
// next start. The same tip is never shown twice in a row.
class TfPoradaDnia : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxTips = TipsFile::MaxTips;
    static const QString kInitialText;
    static const QString kTipsFileName;  // "porady.dat" in the data directory

    explicit TfPoradaDnia(QWidget *parent = nullptr);

    // At most MaxTips lines of the file; none when it is missing, not a
    // regular file or larger than SafeFile::SettingsLimit; a damaged file is named
    // in the error log.
    static QStringList readTips(const QString &filePath);
    const QStringList &tips() const { return m_tips; }
    // Number (from 1) of the tip shown last; 0 before the first.
    int lastShown() const { return m_last; }

    // "Nie pokazuj tego więcej", set and read by the shell.
    bool niePokazujChecked() const;
    void setNiePokazuj(bool checked);

    // First paint after login: the box mirrors the option, the window is
    // shown only when the option is on, and the option follows the box.
    // The caller writes the settings file afterwards.
    void showAtStart(TSettings &settings);
    // Menu "Porada dnia": shown in any case; the option follows the box
    // and the settings file is written.
    void showFromMenu(TSettings &settings);

    QLabel *heading;
    QLabel *porada;
    QCheckBox *niePokazuj;
    QPushButton *SpeedButton1;
    QPushButton *SpeedButton51;

public slots:
    // Shows another tip; with fewer than two tips the label stays as it is.
    void showTip();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QRandomGenerator m_random;
    QStringList m_tips;
    int m_last = 0;
    // One tip per opening, however many show events the window system sends.
    bool m_tipShown = false;
};
