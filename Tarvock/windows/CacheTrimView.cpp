#include "Tarvock/windows/CacheTrimView.h"

#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <utility>

namespace Tarvock {

CacheTrimView::CacheTrimView(QWebEngineView &view)
    : m_view(view)
{
}

bool CacheTrimView::isPersistent() const
{
    return !m_view.page()->profile()->isOffTheRecord();
}

bool CacheTrimView::isLoading() const
{
    return m_view.page()->isLoading();
}

void CacheTrimView::removeData(const QSet<QString> &types, std::function<void()> done)
{
    if (types.contains(SiteAppCore::CacheTrim::diskCache))
        m_view.page()->profile()->clearHttpCache();
    // The engine clears in the background and reports no end; what it
    // removes after this shows in the next measurement.
    QTimer::singleShot(0, &m_view, std::move(done));
}

} // namespace Tarvock
