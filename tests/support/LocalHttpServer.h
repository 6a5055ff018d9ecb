#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// A web server on 127.0.0.1 for one test, served by the test's own event loop. Each path answers
// as it is told, also in the broken ways a real network may; any other path gets 404.
class LocalHttpServer : public QObject {
    Q_OBJECT
public:
    enum class Behaviour {
        Whole,                // status, "Content-Length" and the body
        NoLength,             // no "Content-Length": the body ends as the connection closes
        DroppedHalfway,       // the full length announced, half the body sent, then closed
        NeverAnswers,         // the request is read and never answered
        LongerThanAnnounced,  // "Content-Length" one less than the body sent
    };
    struct Answer {
        int status = 200;
        QByteArray body;
        Behaviour behaviour = Behaviour::Whole;
    };
    struct Request {
        QByteArray path;
        QHash<QByteArray, QByteArray> headers;  // names in lower case
    };

    LocalHttpServer();

    // The server's base address, "http://127.0.0.1:<port>".
    QString baseUrl() const;
    void serve(const QByteArray& path, const Answer& answer);
    const QList<Request>& requests() const { return m_requests; }

private:
    void readRequest(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Answer& answer);

    QTcpServer m_server;
    QHash<QByteArray, Answer> m_answers;
    QList<Request> m_requests;
};
