/*
 * Runs a small HTTP server. Each accepted socket gathers bytes until the blank line that ends the
 * request head. The head is then parsed once into a Request, recorded, and answered from the table
 * that serve fills, or with 404. The answer is shaped by its Behaviour to imitate a broken server,
 * then the connection is closed.
 */
#include "tests/support/LocalHttpServer.h"

#include <QTcpSocket>
#include <QTest>

LocalHttpServer::LocalHttpServer() {
    if (!m_server.listen(QHostAddress::LocalHost))
        QTest::qFail("The local web server cannot listen", __FILE__, __LINE__);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            // With the server object as parent, sockets still open are deleted with it.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString LocalHttpServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void LocalHttpServer::serve(const QByteArray& path, const Answer& answer) {
    m_answers.insert(path, answer);
}

void LocalHttpServer::readRequest(QTcpSocket* socket) {
    // Bytes after the head, such as a body, arrive in later readyRead signals and are ignored once
    // the request is answered.
    if (socket->property("answered").toBool()) return;
    // The head so far is kept as a socket property, because a request may arrive over several
    // reads.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0) return;
    socket->setProperty("answered", true);

    const QList<QByteArray> lines = head.left(end).split('\n');
    Request request;
    // The request line "GET /a?x=1 HTTP/1.1" gives the path "/a?x=1", so a query string must be
    // part of the path given to serve.
    request.path = lines.value(0).split(' ').value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Lines are split at '\n' only, and trimmed removes the trailing '\r'. A line with no
        // colon, or starting with one, is skipped.
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    m_requests.append(request);
    answer(socket, m_answers.value(request.path, Answer{404, "Not Found"}));
}

void LocalHttpServer::answer(QTcpSocket* socket, const Answer& answer) {
    // The socket stays open, so the client waits until its own timeout.
    if (answer.behaviour == Behaviour::NeverAnswers) return;
    QByteArray body = answer.body;
    qsizetype announced = body.size();
    // A 10-byte body with DroppedHalfway announces 10 and sends 5; with LongerThanAnnounced it
    // sends all 10 and announces 9.
    if (answer.behaviour == Behaviour::DroppedHalfway) body.truncate(body.size() / 2);
    if (answer.behaviour == Behaviour::LongerThanAnnounced) announced -= 1;

    // The reason phrase is always "Status"; only the code varies.
    QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + " Status\r\n";
    if (answer.behaviour != Behaviour::NoLength)
        response += "Content-Length: " + QByteArray::number(announced) + "\r\n";
    response += "Connection: close\r\n\r\n" + body;
    socket->write(response);
    socket->disconnectFromHost();
}
