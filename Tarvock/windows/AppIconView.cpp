/*
 * Shows a bundle's icon, stretched to fill the widget. Each bundle-and-modification-time key
 * starts a new load run. Paint takes the shared cache's image first and otherwise falls back to
 * the image its own latest load delivered. The view re-keys on each showing, so an icon changed on
 * disk is loaded again.
 */
#include "Tarvock/windows/AppIconView.h"

#include "Tarvock/windows/AppIcons.h"

#include <QPainter>

namespace Tarvock {

AppIconView::AppIconView(const QString &bundle, QWidget *parent)
    : QWidget(parent)
    , m_bundle(bundle)
{
    installAccessibility();
    // Clicks pass through to whatever lies beneath the icon.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AppIconView::setBundle(const QString &bundle)
{
    if (bundle == m_bundle)
        return;
    m_bundle = bundle;
    refresh();
}

void AppIconView::replaceBundle(const QString &bundle)
{
    if (bundle == m_bundle)
        return;
    // Dropping the last picture first means shown() finds nothing until the new key's icon
    // arrives.
    m_loaded = QImage();
    setBundle(bundle);
}

void AppIconView::refresh()
{
    const QString key = AppIcons::iconKey(m_bundle);
    if (key == m_key)
        return;
    m_key = key;
    // Bumping the run makes callbacks from earlier, slower loads drop their result, so an old icon
    // can't land after a new one.
    const int run = ++m_run;
    update();
    // A cached key needs no load: paint reads the cache directly through shown().
    if (AppIcons::cache().contains(key))
        return;
    AppIcons::load(m_bundle, key, this, [this, run](const QImage &image) {
        if (run != m_run)
            return;
        m_loaded = image;
        update();
    });
}

QImage AppIconView::shown() const
{
    const auto held = AppIcons::cache().constFind(m_key);
    return held != AppIcons::cache().cend() ? *held : m_loaded;
}

void AppIconView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Coming into view re-reads the modification time, picking up an icon changed while hidden.
    refresh();
}

void AppIconView::paintEvent(QPaintEvent *)
{
    const QImage image = shown();
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), image);
}

} // namespace Tarvock
