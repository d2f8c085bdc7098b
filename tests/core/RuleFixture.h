// Helpers of the rule tests: a listener that records what it hears, and an event element that
// records its subscriptions and says nothing in example sentences.
#pragma once

#include "core/elements/DlgElement.h"
#include "core/rules/ActivationListener.h"

#include <QList>
#include <QString>
#include <tuple>

namespace rztest {

/// Keeps every announcement in order as (on, label, id).
class RecordingListener : public RZ::Dialog::ActivationListener {
public:
  using Heard = std::tuple<bool, QString, int>;
  virtual ~RecordingListener() = default;
  void onActivationChanged(bool active, const QString& label, int id) override {
    heard.append(Heard(active, label, id));
  }
  QList<Heard> heard;
};

/// An event of the input pattern: consumes nothing, gives no word, remembers (on, owner) of every
/// subscription change.
class EventStub : public RZ::Dialog::DlgElement {
public:
  explicit EventStub(const QString& name) : DlgElement(name) {}
  bool isType(RZ::Dialog::ElementKind kind) const override { return kind == RZ::Dialog::ElementKind::Event; }
  bool match(const QString&) override { return false; }
  void subscribe(bool on, const QString& owner) override { subscriptions.append(qMakePair(on, owner)); }
  void setServices(const boost::shared_ptr<RZ::Dialog::DataManager>&, const ku::AnyObject&,
                   const ku::AnyObject&) override {}
  QList<QPair<bool, QString>> subscriptions;
};

}  // namespace rztest
