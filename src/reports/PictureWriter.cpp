/*
 * Writes chart pictures as JPEG files on a thread pool with one thread per core. A semaphore of
 * twice that many slots limits how many pictures are queued or being encoded at once. write blocks
 * until a slot is free, then queues a task holding its own copy of the picture. Each failing task
 * records its error under the mutex, keyed by queue index. finish waits for the pool and returns
 * the error of the failure with the lowest index.
 */
#include "PictureWriter.h"

#include <QDir>
#include <QImageWriter>
#include <QThread>

#include <memory>

namespace kepo {

bool writeChartPicture(const QImage &picture, const QString &fileName, QString *error) {
    QImageWriter writer(fileName, "jpeg");
    writer.setQuality(100);
    if (writer.write(picture))
        return true;
    if (error)
        *error = QStringLiteral("日別訪問入浴予定表の画像を書き込めません。\r\n%1\r\n%2")
                     .arg(QDir::toNativeSeparators(fileName), writer.errorString());
    return false;
}

namespace {
int workers() {
    // Gives at least one worker even when idealThreadCount reports zero or less.
    return qMax(1, QThread::idealThreadCount());
}
} // namespace

// Each worker encodes one picture while one more waits for it.
PictureWriter::PictureWriter() : m_slots(2 * workers()) {
    m_pool.setMaxThreadCount(workers());
}

PictureWriter::~PictureWriter() {
    m_pool.waitForDone();
}

void PictureWriter::write(const QImage &picture, const QString &fileName) {
    m_slots.acquire();
    const int index = m_queued++;
    auto held = std::make_shared<QImage>(picture);
    m_pool.start([this, held, fileName, index] {
        QString error;
        if (!writeChartPicture(*held, fileName, &error)) {
            QMutexLocker lock(&m_mutex);
            // Keeps the lowest index, so the reported error is the first in queue order whichever
            // thread fails first.
            if (m_failedIndex < 0 || index < m_failedIndex) {
                m_failedIndex = index;
                m_error = error;
            }
            m_failed = true;
        }
        *held = QImage(); // its memory is free before the next one is queued
        m_slots.release();
    });
}

bool PictureWriter::finish(QString *error) {
    m_pool.waitForDone();
    QMutexLocker lock(&m_mutex);
    if (m_failedIndex < 0)
        return true;
    if (error)
        *error = m_error;
    return false;
}

} // namespace kepo
