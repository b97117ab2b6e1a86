#include "ui/QtTranslations.h"

#include "data/TVtUtilities.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// The file system model of Qt's file dialog writes sizes and modification
// times in the system's locale ("4.51 KiB", "0 bytes", "12/13/26 11:52 AM"
// under en_US, English month names under C), whatever the program's
// locale. These columns are written here as the program writes its own
// dates and numbers: day, month and year with the workstation's separators,
// sizes in B, KiB, MiB with the workstation's decimal separator.
class PolishFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        enum { SizeColumn = 1, DateColumn = 3 };
        auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != SizeColumn && index.column() != DateColumn))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale polish = TVtUtilities::programLocale();
        if (index.column() == DateColumn) {
            const QDateTime modified = files->lastModified(source);
            if (!modified.isValid())
                return QIdentityProxyModel::data(index, role);
            return polish.toString(modified, TVtUtilities::dateDisplayFormat() + QStringLiteral(" HH:mm"));
        }
        if (files->isDir(source))
            return QIdentityProxyModel::data(index, role);
        // Whole bytes keep the unit's symbol: the locale's one word for them
        // ("bajty") does not agree with every number.
        const qint64 bytes = files->size(source);
        if (bytes < 1024)
            return QString::number(bytes) + QStringLiteral(" B");
        QString size = polish.formattedDataSize(bytes);
        return size.replace(polish.decimalPoint(), TVtUtilities::decimalSeparator());
    }
};

// Every file dialog of the program gets the columns above before it is
// first shown, wherever it is opened from.
class FileDialogColumns : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *dialog = qobject_cast<QFileDialog *>(watched); dialog && !dialog->proxyModel())
                dialog->setProxyModel(new PolishFileColumns(dialog));
        return false;
    }
};

}  // namespace

bool installQtTranslations(QCoreApplication &app)
{
    app.installEventFilter(new FileDialogColumns(&app));
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}
