#include "HarbrixUI/frame/FileAsks.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>

namespace HarbrixUI {

namespace {

// One filter per type, and before them, when there are several, one with
// every type's patterns, chosen, so all allowed files show at once.
void filterTypes(QFileDialog &dialog, const QStringList &types)
{
    dialog.setMimeTypeFilters(types);
    if (types.size() < 2)
        return;
    const QMimeDatabase mimes;
    QStringList patterns;
    for (const QString &type : types) {
        for (const QString &pattern : mimes.mimeTypeForName(type).globPatterns()) {
            if (!patterns.contains(pattern))
                patterns.append(pattern);
        }
    }
    if (patterns.isEmpty())
        return;
    QStringList filters = dialog.nameFilters();
    filters.prepend(patterns.join(u' '));
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());
}

// Qt's folder mode picks one folder, and so do the desktops' own dialogs
// behind it; Qt's own dialog takes several once its views select several.
void chooseSeveralFolders(QFileDialog &dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    for (QAbstractItemView *view : dialog.findChildren<QAbstractItemView *>()) {
        if (view->objectName() == u"listView" || view->objectName() == u"treeView")
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
}

int runInFront(QFileDialog &dialog)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    return dialog.exec();
}

} // namespace

QList<QUrl> runOpenPanel(QFileDialog &dialog, const OpenAsk &ask)
{
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (ask.folders) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        if (ask.multiple)
            chooseSeveralFolders(dialog);
    } else {
        dialog.setFileMode(ask.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    dialog.setOption(QFileDialog::ReadOnly, !ask.canCreateFolders);
    if (!ask.types.isEmpty())
        filterTypes(dialog, ask.types);
    if (ask.start)
        dialog.setDirectoryUrl(*ask.start);
    if (ask.message)
        dialog.setWindowTitle(*ask.message);
    if (ask.prompt)
        dialog.setLabelText(QFileDialog::Accept, *ask.prompt);
    if (runInFront(dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedUrls();
}

std::optional<QUrl> runSavePanel(QFileDialog &dialog, const SaveAsk &ask)
{
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!ask.types.isEmpty())
        dialog.setMimeTypeFilters(ask.types);
    if (ask.start)
        dialog.setDirectoryUrl(*ask.start);
    dialog.selectFile(ask.name);
    if (runInFront(dialog) != QDialog::Accepted)
        return std::nullopt;
    const QList<QUrl> chosen = dialog.selectedUrls();
    // Without a name the dialog answers with its folder, which is no file to save.
    if (chosen.isEmpty() || chosen.first().isEmpty()
        || (chosen.first().isLocalFile() && QFileInfo(chosen.first().toLocalFile()).isDir()))
        return std::nullopt;
    return chosen.first();
}

} // namespace HarbrixUI
