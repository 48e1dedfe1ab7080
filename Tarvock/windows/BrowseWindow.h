#pragma once

#include "HarbrixUI/frame/MacCalls.h"

#include <QList>
#include <QMainWindow>
#include <QUrl>

class QAction;
class QLineEdit;
class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

namespace Tarvock {

// A small private browser for one address handed to the application: its
// website data live only in memory and belong to this window alone.
class BrowseWindow : public QMainWindow
{
    Q_OBJECT

public:
    BrowseWindow(const QUrl &url, HarbrixUI::MacCalls calls);
    ~BrowseWindow() override;

    // The open browse windows in the order they were opened; the list owns
    // them, and closing a window removes and deletes it.
    [[nodiscard]] static QList<BrowseWindow *> &openWindows();

    void go();
    void back();
    void forward();
    void reload();

    // The HTML shown in place of a page that failed to load.
    [[nodiscard]] static QString errorPage(const QString &description);
    // Only these schemes open inside the window.
    [[nodiscard]] static bool opensInside(const QString &scheme);
    // Schemes naming this machine's resources, which no page may open.
    [[nodiscard]] static bool isLocal(const QString &scheme);

    [[nodiscard]] QWebEngineView *view() const { return m_view; }
    [[nodiscard]] QLineEdit *addressField() const { return m_address; }
    [[nodiscard]] QAction *backAction() const { return m_back; }
    [[nodiscard]] QAction *forwardAction() const { return m_forward; }
    [[nodiscard]] QAction *reloadAction() const { return m_reload; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolbar();
    void placeWindow();
    void saveFrame() const;
    void load(const QUrl &url);
    void showPage();
    void showLoading(bool loading);
    void validateItems();
    void loadingChanged(const QWebEngineLoadingInfo &info);

    HarbrixUI::MacCalls m_calls;
    QWebEngineProfile *m_profile = nullptr;
    QWebEnginePage *m_page = nullptr;
    QWebEngineView *m_view = nullptr;
    QLineEdit *m_address = nullptr;
    QAction *m_back = nullptr;
    QAction *m_forward = nullptr;
    QAction *m_reload = nullptr;
    bool m_loading = false;
    bool m_placed = false;
};

} // namespace Tarvock
