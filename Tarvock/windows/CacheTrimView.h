#pragma once

#include "SiteAppCore/webcontent/CacheTrim.h"

class QWebEngineView;

namespace Tarvock {

// A web engine view as the cache trim sees it: whether its profile keeps
// data on disk, whether its page loads, and the profile's own removal of
// its disk cache, so no file goes from under the live engine.
class CacheTrimView : public SiteAppCore::CacheTrim::View
{
public:
    explicit CacheTrimView(QWebEngineView &view);

    [[nodiscard]] bool isPersistent() const override;
    [[nodiscard]] bool isLoading() const override;
    void removeData(const QSet<QString> &types, std::function<void()> done) override;

private:
    QWebEngineView &m_view;
};

} // namespace Tarvock
