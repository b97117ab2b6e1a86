#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The search window of the browse grids: a text and "Znajdź następny"
// (also F3).
class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget *parent = nullptr);

    QString text() const;
    QLineEdit *textField() const { return m_text; }
    // Brings the window forward with the focus in its text, all of it
    // selected, so the next text can be typed at once.
    void returnToText();

signals:
    void findNext(const QString &text);

private:
    QLineEdit *m_text;
    QPushButton *m_next;
};
