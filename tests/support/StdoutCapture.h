#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <unistd.h>

namespace qv::test {

// Captures what the process writes to stdout (where the log goes) for its lifetime. Keep the scope
// small: test failures reported inside it land in the capture too.
class StdoutCapture {
public:
    StdoutCapture() {
        std::fflush(stdout);
        m_saved = ::dup(STDOUT_FILENO);
        m_file = std::tmpfile();
        if (m_file)
            ::dup2(::fileno(m_file), STDOUT_FILENO);
    }
    ~StdoutCapture() { restore(); }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Stops capturing and gives everything written so far.
    QString finish() { return QString::fromUtf8(finishBytes()); }
    QByteArray finishBytes() {
        restore();
        return m_bytes;
    }

private:
    void restore() {
        if (m_saved < 0)
            return;
        std::fflush(stdout);
        if (m_file) {
            std::rewind(m_file);
            char buffer[4096];
            size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
                m_bytes.append(buffer, qsizetype(n));
            std::fclose(m_file);
            m_file = nullptr;
        }
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    int m_saved = -1;
    std::FILE* m_file = nullptr;
    QByteArray m_bytes;
};

// Everything written to stdout while fn runs.
template <typename Fn> QByteArray captureStdout(Fn fn) {
    StdoutCapture capture;
    fn();
    return capture.finishBytes();
}

} // namespace qv::test
