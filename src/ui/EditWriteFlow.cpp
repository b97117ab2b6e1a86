#include "EditWriteFlow.h"

#include "ui/uMessageBoxes.h"
#include "data/DbMessages.h"
#include "data/TmyDataBase.h"
#include "data/fb/Win1250.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

namespace {

// The first field of the window the user can change whose text the
// database cannot store as it stands.
QWidget *unstorableField(QWidget *window)
{
    const QList<QWidget *> fields = window->findChildren<QWidget *>();
    for (QWidget *field : fields) {
        if (!field->isEnabled())
            continue;
        if (auto *line = qobject_cast<QLineEdit *>(field)) {
            if (!line->isReadOnly() && !fb::win1250::holds(line->text()))
                return line;
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(field)) {
            if (!plain->isReadOnly() && !fb::win1250::holds(plain->toPlainText()))
                return plain;
        } else if (auto *rich = qobject_cast<QTextEdit *>(field)) {
            if (!rich->isReadOnly() && !fb::win1250::holds(rich->toPlainText()))
                return rich;
        }
    }
    return nullptr;
}

// Brings the page that holds the field to the front and puts the focus on
// it, once the window is on screen again (its own showing sets the focus
// first).
void focusWhenShown(QWidget *field)
{
    QTimer::singleShot(0, field, [field = QPointer<QWidget>(field)] {
        if (!field)
            return;
        for (QWidget *page = field; page && page->parentWidget(); page = page->parentWidget()) {
            auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
            if (!stack)
                continue;
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                tabs->setCurrentWidget(page);
            else
                stack->setCurrentWidget(page);
        }
        field->setFocus(Qt::OtherFocusReason);
    });
}

}  // namespace

bool EditWriteFlow::run(TmyDataBase &db) const
{
    while (show()) {
        const std::optional<fb::Error> error = write();
        if (!error)
            return true;
        if (DbMessages::isUnstorableText(*error)) {
            TinfoForm::showInformation(QStringLiteral("Uwaga"), DbMessages::unstorableText());
            if (QWidget *field = window ? unstorableField(window) : nullptr)
                focusWhenShown(field);
            continue;
        }
        if (!explain || !explain(*error))
            db.reportFailure(*error, errorCode);
    }
    return false;
}
