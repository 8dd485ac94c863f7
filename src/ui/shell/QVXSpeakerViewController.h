#pragma once

#include "ui/shell/QVXViewController.h"

#include <QStringList>

class QLabel;
class QLineEdit;

namespace qv {

class QVXRoundedButton;
class SpeechEngine;
class SpeechTurn;

// A small test bench of the platform's voices: speaks the typed text with the chosen voice.
class QVXSpeakerViewController : public QVXViewController {
    Q_OBJECT
public:
    explicit QVXSpeakerViewController(QWidget* parent = nullptr);
    ~QVXSpeakerViewController() override;

    // The sixth "."-separated part of a voice identifier, empty when it has fewer parts.
    static QString voiceLabel(const QString& identifier);

    void sayIt();
    void stopIt();
    void changeVoice();
    void closeButtonAction();
    void speechFinished(bool finished);

    int idxVoice() const { return m_idxVoice; }
    QLineEdit* textField() const { return m_textField; }
    QVXRoundedButton* startButton() const { return m_startButton; }
    QVXRoundedButton* stopButton() const { return m_stopButton; }
    QLabel* labelVoice() const { return m_labelVoice; }
    QLabel* descVoice() const { return m_descVoice; }
    // Null without the speech module.
    SpeechEngine* speechSynth() const;
    // Replaces the voice list of the engine (tests).
    void setVoiceNames(const QStringList& names) { m_voiceNames = names; }

    QSize sizeHint() const override { return {420, 260}; }

protected:
    void initView() override;

private:
    void applyVoice();

    SpeechTurn* m_speech = nullptr;
    QStringList m_voiceNames;
    int m_idxVoice = 0;
    bool m_speaking = false;
    QLineEdit* m_textField = nullptr;
    QVXRoundedButton* m_startButton = nullptr;
    QVXRoundedButton* m_stopButton = nullptr;
    QLabel* m_labelVoice = nullptr;
    QLabel* m_descVoice = nullptr;
};

} // namespace qv
