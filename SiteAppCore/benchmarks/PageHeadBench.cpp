#include "SiteAppCore/lookup/PageHead.h"

#include <benchmark/benchmark.h>

using namespace SiteAppCore;

namespace {

// A page head of about 1 MB, made of what heads hold: meta and link tags,
// comments, inline scripts and styles, and a title at the end.
QString largeHead()
{
    const QString block = QStringLiteral(
        "<meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<meta property=\"og:site_name\" content=\"Fern &amp; Moss\">\n"
        "<link rel=\"icon\" type=\"image/png\" sizes=\"32x32\" href=\"/static/icons/favicon-32.png?v=3&amp;x=1\">\n"
        "<link rel='apple-touch-icon' sizes='180x180' href='/static/icons/touch.png'>\n"
        "<!-- analytics: <link rel=\"icon\" href=\"/old.ico\"> -->\n"
        "<script>window.dataLayer = window.dataLayer || []; function gtag(){dataLayer.push(arguments);} "
        "if (a > b && c < d) { gtag('js', new Date()); }</script>\n"
        "<style>.card > .title { color: #333; } a[href$=\".pdf\"]::after { content: \" (PDF)\"; }</style>\n");
    QString head = QStringLiteral("<!DOCTYPE html><html lang=\"en\"><head>");
    while (head.size() < 1024 * 1024)
        head += block;
    return head + QStringLiteral("<title>Fern &amp; Moss &mdash; Home</title></head><body></body></html>");
}

void parseLargeHead(benchmark::State &state)
{
    const QString html = largeHead();
    for (auto _ : state)
        benchmark::DoNotOptimize(PageHead::parse(html));
    state.SetBytesProcessed(state.iterations() * html.size());
}

// A hostile head: half a mebibyte of tags that never close.
void parseUnclosedTags(benchmark::State &state)
{
    QString html;
    while (html.size() < 512 * 1024)
        html += QStringLiteral("<meta a=\"");
    for (auto _ : state)
        benchmark::DoNotOptimize(PageHead::parse(html));
    state.SetBytesProcessed(state.iterations() * html.size());
}

} // namespace

BENCHMARK(parseLargeHead)->Unit(benchmark::kMillisecond);
BENCHMARK(parseUnclosedTags)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
