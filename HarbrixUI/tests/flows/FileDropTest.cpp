/*
 * Checks FileDrop, which passes each dropped local file through an accept test and hands the
 * accepted ones to a callback in one list, and FileDropSurface, which feeds it drag and drop
 * events. A drop with files but none accepted sets refused() and swaps the surface's line for the
 * refusal text until an accepted drop; drops with no readable local file are ignored, and one
 * above FileDrop::most is refused unread.
 */
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/flows/FileDrop.h"
#include "HarbrixUI/flows/FileDropSurface.h"

#include "KitStage.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

struct Stage
{
    // Accepts names ending in ".pdf" and appends each handed-over batch to taken, which is
    // declared before drop so it exists first.
    Stage()
        : drop([](const QUrl &file) { return file.fileName().endsWith(QStringLiteral(".pdf")); },
               [this](const QList<QUrl> &files) { taken.append(files); })
    {
        surface = stage.place(new FileDropSurface(&drop, QStringLiteral("folder"), QStringLiteral("Drop PDFs here"),
                                                  QStringLiteral("They stay where they are."),
                                                  QStringLiteral("Only PDF files can go here."), std::nullopt),
                              QRect(0, 0, 400, 300));
    }

    // Creates an empty file so that it exists on disk; the open result is unused.
    QUrl file(const QString &name)
    {
        const QString path = folder.filePath(name);
        QFile made(path);
        [[maybe_unused]] const bool opened = made.open(QIODevice::WriteOnly);
        return QUrl::fromLocalFile(path);
    }

    void dropUrls(const QList<QUrl> &urls, const QString &text = {})
    {
        QMimeData data;
        // URLs and text are set only when given, so text-only and URL-only drops stay distinct.
        if (!urls.isEmpty())
            data.setUrls(urls);
        if (!text.isEmpty())
            data.setText(text);
        // A drop goes where the drag was let in.
        QDragEnterEvent enter(QPoint(200, 150), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(surface, &enter);
        QDropEvent event(QPointF(200, 150), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(surface, &event);
        QCoreApplication::processEvents();
    }

    QString shownLine() const { return surface->panel()->lineText()->text(); }

    QTemporaryDir folder;
    QList<QList<QUrl>> taken;
    FileDrop drop;
    KitStage stage{Appearance::light, {400, 300}};
    FileDropSurface *surface;
};

} // namespace

TEST(FileDrop, HandsOverOnlyTheAcceptedFiles)
{
    Stage stage;
    const QUrl report = stage.file(QStringLiteral("report.pdf"));
    stage.dropUrls({stage.file(QStringLiteral("notes.txt")), report});
    ASSERT_EQ(stage.taken.size(), 1);
    // Only report.pdf is handed over, in one batch, and a drop with one accepted file is not
    // refused.
    EXPECT_EQ(stage.taken.at(0), QList<QUrl>{report});
    EXPECT_FALSE(stage.drop.refused());
}

TEST(FileDrop, ARefusedDropSaysSoUntilAnAcceptedOne)
{
    Stage stage;
    stage.dropUrls({stage.file(QStringLiteral("notes.txt"))});
    EXPECT_TRUE(stage.drop.refused());
    EXPECT_EQ(stage.shownLine(), QStringLiteral("Only PDF files can go here."));
    EXPECT_TRUE(stage.taken.isEmpty());

    stage.dropUrls({stage.file(QStringLiteral("scan.pdf"))});
    EXPECT_FALSE(stage.drop.refused());
    // An accepted drop brings back the normal line.
    EXPECT_EQ(stage.shownLine(), QStringLiteral("They stay where they are."));
    EXPECT_EQ(stage.taken.size(), 1);
}

TEST(FileDrop, SkipsWhatIsNoReadableLocalFile)
{
    struct Case { const char *name; QList<QUrl> urls; QString text; };
    Stage stage;
    const QUrl missing = QUrl::fromLocalFile(stage.folder.filePath(QStringLiteral("gone.pdf")));
    // Text, a web address and a missing file count as no files: nothing is taken and nothing is
    // refused.
    const Case cases[] = {{"text only", {}, QStringLiteral("report.pdf")},
                          {"web address", {QUrl(QStringLiteral("https://example.com/report.pdf"))}, {}},
                          {"missing file", {missing}, {}}};
    for (const Case &c : cases) {
        stage.dropUrls(c.urls, c.text);
        EXPECT_FALSE(stage.drop.refused()) << c.name;
        EXPECT_TRUE(stage.taken.isEmpty()) << c.name;
    }
}

TEST(FileDrop, AnOversizedDropIsRefusedUnread)
{
    int asked = 0;
    bool took = false;
    // The accept test would take every file, so the refusal comes from the count alone, and asked
    // stays 0.
    FileDrop drop([&](const QUrl &) { return ++asked > 0; }, [&](const QList<QUrl> &) { took = true; });
    QList<QUrl> many(FileDrop::most + 1, QUrl::fromLocalFile(QStringLiteral("/")));
    drop.receiveDropped(many);
    EXPECT_TRUE(drop.refused());
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(took);
}

TEST(FileDropSurface, LightsUpWhileFilesHover)
{
    Stage stage;
    QMimeData files;
    files.setUrls({stage.file(QStringLiteral("a.pdf"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(stage.surface, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(stage.drop.targeted());
    // The lit render is compared after the drag leaves, so the hover must change what is drawn.
    const QImage lit = stage.stage.render();
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(stage.surface, &leave);
    EXPECT_FALSE(stage.drop.targeted());
    EXPECT_NE(stage.stage.render(), lit);

    QMimeData text;
    text.setText(QStringLiteral("words"));
    QDragEnterEvent words(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Acceptance is cleared before sending, so only the surface could set it; it must turn down a
    // drag that carries only text.
    words.setAccepted(false);
    QCoreApplication::sendEvent(stage.surface, &words);
    EXPECT_FALSE(words.isAccepted());
    EXPECT_FALSE(stage.drop.targeted());
}
