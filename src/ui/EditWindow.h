#pragma once

#include <QDialog>

// A modal edit window: execute() shows it and tells whether the user saved.
// Every showing starts unsaved; the window's save handler calls markSaved()
// once its checks pass.
class EditWindow : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    // Shows the window modally as it is filled; true when saved.
    bool execute();
    bool saved() const { return m_saved; }

protected:
    // Records the save and closes the window.
    void markSaved();
    // Runs on every showing after the saved flag is cleared: the window
    // puts the focus where the user starts.
    virtual void prepareShowing() {}
    // Puts the focus into the field with its text selected.
    static void focusField(QWidget *field);

    void showEvent(QShowEvent *event) override;

private:
    bool m_saved = false;
};
