#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace platform {

// A row of like controls under one name, each found by the index it carries
// (a public `Index` member of the control class). One handler serves the
// whole row and is told the index of the member that fired.
template <class Control>
class ControlArray
{
public:
    explicit ControlArray(QString name) : m_name(std::move(name)) {}

    // Members may arrive in any order of their indexes.
    void add(Control *member)
    {
        member->setObjectName(m_name);
        if (m_members.size() <= member->Index)
            m_members.resize(member->Index + 1);
        m_members[member->Index] = member;
    }

    // Routes one signal of a member to handler(index).
    template <typename Signal, typename Handler>
    void route(Control *member, Signal signal, QObject *receiver, Handler handler)
    {
        const int index = member->Index;
        QObject::connect(member, signal, receiver, [handler, index] { handler(index); });
    }

    // nullptr for an index that holds no member.
    Control *operator[](int index) const { return m_members.value(index); }
    int count() const { return int(m_members.size()); }
    const QString &name() const { return m_name; }

private:
    QString m_name;
    QList<QPointer<Control>> m_members;
};

}
