/*
 * Turns deal text with embedded tags into formatted text with inline pictures and puts it in a
 * text view. The text is split into tokens; plain ones are appended as they are, while a tag is
 * first tried as a picture and, failing that, spelled out with symbols and words. The result
 * becomes a document that replaces the view's current one.
 */
#include "ui/results/DealTextRenderer.h"

#include "model/BridgeHelper.h"
#include "model/Contract.h"
#include "platform/Localization.h"
#include "results/DealTextTokens.h"
#include "ui/kit/BidArt.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>

namespace qv {

namespace {

QTextCharFormat textFormat() {
    QTextCharFormat format;
    format.setFont(UIDefs::fontOfSize(15));
    format.setForeground(QVColors::textOnBackground());
    return format;
}

} // namespace

QPixmap DealTextRenderer::noTrumpImage(const QString& name) {
    if (ImageRegistry::contains(name))
        return ImageRegistry::named(name);
    // Everything after the first underscore is drawn: "a_NT" gives "NT", and a name without an
    // underscore gives an empty badge.
    const QString letters = name.section(QLatin1Char('_'), 1);
    const QSizeF size(24, 16);
    const qreal dpr =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? qGuiApp->devicePixelRatio() : 1;
    QPixmap out((size * dpr).toSize());
    // Set before the painter opens, so drawing below uses logical units: at a ratio of 2 the
    // pixmap has 48 by 32 pixels but is still painted as 24 by 16.
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QVColors::textOnBackground());
    // The half-unit inset keeps the smoothed edges inside the pixmap.
    p.drawRoundedRect(QRectF(QPointF(0.5, 0.5), size - QSizeF(1, 1)), 3, 3);
    p.setPen(Qt::white);
    p.setFont(UIDefs::boldFontOfSize(10));
    p.drawText(QRectF(QPointF(0, 0), size), Qt::AlignCenter, letters);
    return out;
}

std::optional<QPixmap> DealTextRenderer::imageForBalise(const QString& tag, const QString& language) {
    const QString bare = DealTextTokens::bare(tag);
    static const QHash<QString, QString> suits{{QStringLiteral("S"), QStringLiteral("s-24-2c")},
                                               {QStringLiteral("H"), QStringLiteral("h-24-2c")},
                                               {QStringLiteral("D"), QStringLiteral("d-24-2c")},
                                               {QStringLiteral("C"), QStringLiteral("c-24-2c")}};
    if (const auto it = suits.constFind(bare); it != suits.constEnd())
        return ImageRegistry::named(*it, QSizeF(kSuitSide, kSuitSide));
    if (bare == QLatin1String("N"))
        return noTrumpImage(DealTextTokens::noTrumpImageName(language));
    // Only tags that are neither a lone suit letter nor "N" are read as a contract; an empty
    // result tells render to fall back to text.
    const Contract contract = Contract::fromContract(bare, 0);
    if (!contract.isValid())
        return std::nullopt;
    const QPixmap image = BidArt::imageForContract(contract, QSizeF(kContractSide, kContractSide));
    if (image.isNull())
        return std::nullopt;
    return image;
}

QString DealTextRenderer::textForBalise(const QString& tag) {
    QString text = DealTextTokens::bare(tag);
    // The order matters, as each step works on the output of the one before. "N" and "PA" come
    // after "S", so the letter S they may bring in is not turned into a suit symbol: "PA" passes
    // the first five steps unchanged and ends as "PASS".
    const std::pair<QString, QString> steps[] = {
        {QStringLiteral("S"), BridgeHelper::suitSymbol(u'S')},
        {QStringLiteral("D"), BridgeHelper::suitSymbol(u'D')},
        {QStringLiteral("C"), BridgeHelper::suitSymbol(u'C')},
        {QStringLiteral("H"), BridgeHelper::suitSymbol(u'H')},
        {QStringLiteral("N"), L(QStringLiteral("SA"))},
        {QStringLiteral("PA"), QStringLiteral("PASS")},
    };
    for (const auto& [from, to] : steps)
        text.replace(from, to, Qt::CaseInsensitive);
    return text;
}

AttributedText DealTextRenderer::render(const QString& text, const QString& language) {
    const QTextCharFormat format = textFormat();
    AttributedText out;
    for (const DealTextTokens::Token& token : DealTextTokens::tokenize(text)) {
        if (!token.isTag) {
            out.append(token.text, format);
            continue;
        }
        const std::optional<QPixmap> image = imageForBalise(token.text, language);
        if (!image) {
            // Contract pictures are recognised by their width alone. The size is in logical units,
            // so the match also holds on dense screens.
            out.append(textForBalise(token.text), format);
        } else if (qFuzzyCompare(image->deviceIndependentSize().width(), kContractSide)) {
            out.appendCenteredImage(*image, image->deviceIndependentSize(), 0, format);
        } else {
            out.appendImage(*image, image->deviceIndependentSize(), format);
        }
    }
    return out;
}

void DealTextRenderer::displayText(const QString& text, QTextEdit* view, const QString& language) {
    if (!view)
        return;
    std::unique_ptr<QTextDocument> document = render(text, language).toDocument();
    // Asked before the swap: the view deletes a document of its own when it is replaced.
    QTextDocument* old = view->document();
    const bool ours = old && old->parent() == view;
    // The view becomes the owner, which is also the mark the next call checks to know that the
    // document is its to delete.
    document->setParent(view);
    view->setDocument(document.release());
    // Without this, each call would leave the previous document alive until the view is destroyed.
    if (ours)
        old->deleteLater();
    view->verticalScrollBar()->setValue(0);
    view->viewport()->update();
}

} // namespace qv
