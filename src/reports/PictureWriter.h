#pragma once

#include <QImage>
#include <QMutex>
#include <QSemaphore>
#include <QString>
#include <QThreadPool>

#include <atomic>

// Encodes and writes the chart pictures on worker threads, one per core.
// The pictures of a run are independent of one another; at most a few wait
// or are being encoded at a time, so a long run's memory stays flat.
namespace kepo {

// One chart picture as JPEG, quality 100. False with the writer's message
// on failure.
bool writeChartPicture(const QImage &picture, const QString &fileName, QString *error);

class PictureWriter {
public:
    PictureWriter();
    ~PictureWriter(); // waits for the pictures under way
    PictureWriter(const PictureWriter &) = delete;
    PictureWriter &operator=(const PictureWriter &) = delete;

    // Queues the picture (a shallow copy: the caller draws its next picture
    // into a fresh buffer). Waits while enough pictures are under way.
    void write(const QImage &picture, const QString &fileName);
    // True once a write has failed; the caller stops queueing.
    bool failed() const { return m_failed.load(); }
    // Waits for every queued picture. False with the message of the first
    // failed picture, in queue order.
    bool finish(QString *error);

private:
    QThreadPool m_pool;
    QSemaphore m_slots;
    QMutex m_mutex;
    std::atomic<bool> m_failed{false};
    int m_queued = 0;
    int m_failedIndex = -1;
    QString m_error;
};

} // namespace kepo
