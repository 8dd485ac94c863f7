#pragma once

#include <QStringList>

namespace qv::test {

class TestGameServer;

// Web pages of the local server, outside "rest/": the help page for each help language
// ("/<lng>faq/tessel/content"), the site's pages, a plain test page at "/web/page.html", and
// "/web/echo", which answers a JSON POST with an HTML page listing its fields. It takes the
// server's fallback handler.
void installWebRoutes(TestGameServer& server, const QStringList& helpLanguages = {QStringLiteral("en/")});

} // namespace qv::test
