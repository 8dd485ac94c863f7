#pragma once

#include "core/GameServer.h"

#include <QStringList>

namespace qv::local {

// A small HTML page with that title as its heading; the body is HTML of our own.
ScriptedAnswer htmlPage(const QString& title, const QString& body, int status = 200);

// Web pages of the local server, outside "rest/": the help page for each help language
// ("/<lng>faq/tessel/content"), the site's pages, a plain test page at "/web/page.html", and
// "/web/echo", which answers a JSON POST with an HTML page listing its fields. It is the
// POST handler of that path.
void installWebRoutes(GameServer& server, const QStringList& helpLanguages = {QStringLiteral("en/")});

} // namespace qv::local
