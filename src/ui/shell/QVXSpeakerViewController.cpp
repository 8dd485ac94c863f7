#include "ui/shell/QVXSpeakerViewController.h"

#include "platform/QVLog.h"
#include "sound/SpeechEngine.h"
#include "sound/SpeechEngineMaker.h"
#include "sound/SpeechTurn.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXPopupManager.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace qv {

QVXSpeakerViewController::QVXSpeakerViewController(QWidget* parent)
    : QVXViewController(parent) {
    // Runs this class's initView at once, so the accessors return real widgets as soon as the
    // object exists.
    loadViewIfNeeded();
}

QVXSpeakerViewController::~QVXSpeakerViewController() = default;

SpeechEngine* QVXSpeakerViewController::speechSynth() const {
    return m_speech ? m_speech->engine() : nullptr;
}

QString QVXSpeakerViewController::voiceLabel(const QString& identifier) {
    const QStringList parts = identifier.split(QLatin1Char('.'));
    // "a.b.c.d.e.Alex" gives "Alex"; parts after the sixth are ignored, and "a.b" gives an empty
    // label.
    return parts.size() > 5 ? parts.at(5) : QString();
}

void QVXSpeakerViewController::initView() {
    setLayerColor(Qt::white);
    setCornerRadius(12);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 20, 20, 20);
    const auto button = [this](const QString& title, const QColor& color, std::function<void()> action) {
        auto* b = new QVXRoundedButton(this);
        b->setTitle(title);
        b->setColor(color);
        b->setTitleColor(Qt::white);
        b->setClickHandler([action](QVXRoundedButton*) { action(); });
        return b;
    };
    m_textField = new QLineEdit(this);
    m_startButton = button(QStringLiteral("Say"), QVColors::green(), [this] { sayIt(); });
    m_stopButton = button(QStringLiteral("Stop"), QVColors::red(), [this] { stopIt(); });
    m_stopButton->setEnabled(false);
    auto* voice = button(QStringLiteral("Voice"), QVColors::buttonGrey(), [this] { changeVoice(); });
    auto* close = button(QStringLiteral("Close"), QVColors::buttonGrey(), [this] { closeButtonAction(); });
    m_labelVoice = new QLabel(this);
    m_labelVoice->setTextFormat(Qt::PlainText);
    m_descVoice = new QLabel(this);
    m_descVoice->setTextFormat(Qt::PlainText);
    m_descVoice->setFont(UIDefs::fontOfSize(11));
    grid->addWidget(m_textField, 0, 0, 1, 2);
    grid->addWidget(m_startButton, 1, 0);
    grid->addWidget(m_stopButton, 1, 1);
    grid->addWidget(m_labelVoice, 2, 0);
    grid->addWidget(voice, 2, 1);
    grid->addWidget(m_descVoice, 3, 0, 1, 2);
    grid->addWidget(close, 4, 1);

    m_speech = new SpeechTurn(loadSpeechEngine(), this);
    if (SpeechEngine* synth = m_speech->engine())
        m_voiceNames = synth->voiceNames();
    // Ended well or not, by the synthesizer or for want of it: only a text still spoken ends here.
    connect(m_speech, &SpeechTurn::finished, this, [this](bool success) {
        if (m_speaking)
            speechFinished(success);
    });
    m_idxVoice = 0;
    applyVoice();
}

void QVXSpeakerViewController::applyVoice() {
    if (m_voiceNames.isEmpty())
        return;
    const QString name = m_voiceNames.at(m_idxVoice);
    if (SpeechEngine* synth = speechSynth())
        synth->setVoiceName(name);
    m_labelVoice->setText(voiceLabel(name));
    m_descVoice->setText(name);
}

void QVXSpeakerViewController::sayIt() {
    const QString text = m_textField->text();
    if (text.isEmpty()) {
        QVLog::info(QStringLiteral("La chaîne de %1 est vide.").arg(text));
        return;
    }
    QVLog::info(QStringLiteral("Lecture de : %1").arg(text));
    m_speaking = true;
    m_startButton->setEnabled(false);
    m_stopButton->setEnabled(true);
    m_speech->speak(text);
}

void QVXSpeakerViewController::stopIt() {
    QVLog::info(QStringLiteral("Arrêt en cours"));
    m_speech->stop();
    if (m_speaking)
        speechFinished(false);
}

void QVXSpeakerViewController::speechFinished(bool finished) {
    m_speaking = false;
    m_startButton->setEnabled(true);
    m_stopButton->setEnabled(false);
    QVLog::info(QStringLiteral("Fin = %1").arg(finished ? QStringLiteral("oui") : QStringLiteral("non")));
}

void QVXSpeakerViewController::changeVoice() {
    if (m_voiceNames.isEmpty())
        return;
    // Wraps around: with 3 voices, index 2 goes to (2 + 1) % 3 = 0. The empty check above keeps
    // the divisor from being zero. setVoiceNames leaves the index alone, and this step brings it
    // back in range.
    m_idxVoice = (m_idxVoice + 1) % int(m_voiceNames.size());
    applyVoice();
}

void QVXSpeakerViewController::closeButtonAction() {
    QVXPopupManager::sharedManager().closePopup();
}

} // namespace qv
