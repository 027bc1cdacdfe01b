// One action of a layout's event handler: a name from a fixed vocabulary (animations, sounds,
// the engine's caches, scenes, stored settings, layouts, showing and removing nodes) with its
// target and parameters, run at once or after a delay. Engine thread only.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "zvk/RefHandle.h"

namespace engine {
class Node;
}

namespace zvk {

class ZVKReader;

/// Created with create() (autoreleased). A handler retains its actions; a pending delayed run
/// is dropped when the action goes, so it never fires after its layout.
class ZVKEventAction : public engine::Ref {
 public:
  /// Scheduler key of a delayed run (one pending run per action).
  static constexpr const char* kDelayKey = "doDelayAction";

  /// A new action handed to deferred release. Never null.
  static ZVKEventAction* create(const std::string& name, const std::string& target,
                                const std::string& params, float delay);

  /// The layout's reader (not retained: the reader outlives its handlers' actions).
  void setReader(ZVKReader* reader) { m_pReader = reader; }
  [[nodiscard]] ZVKReader* getReader() const { return m_pReader; }
  [[nodiscard]] const std::string& getActionName() const { return m_sActionName; }
  [[nodiscard]] const std::string& getActionTarget() const { return m_sActionTarget; }
  [[nodiscard]] const std::string& getParams() const { return m_sParams; }
  [[nodiscard]] float getDelay() const { return m_fDelay; }
  /// The object of the latest run, or null when none or when it is a node that is gone.
  [[nodiscard]] engine::Ref* getInvoker() const { return m_invoker.get(); }

  /// Runs the action for `object` (null: nothing): at once, or, with a delay above 0, once after
  /// the delay. Triggering again while a run is pending keeps one run, for the latest object.
  void doDelayAction(engine::Ref* object);
  /// The delayed run: doAction(invoker), unless the invoker is gone.
  void onDelayTime(float dt);
  /// Acts by name on `object` (the handler's target); an empty name does nothing, an unknown
  /// one logs "Invalid action %s " when a node was found for it.
  /// Warning: may remove nodes of the layout, its root included.
  void doAction(engine::Ref* object);

 protected:
  ZVKEventAction() = default;
  /// Drops a pending delayed run, so it never fires after its layout is gone.
  ~ZVKEventAction() override;

 private:
  /// The node of the node actions: getRef(params) when params is given, else getRef(target)
  /// when that is a node, else `object` as a node. Null when none.
  engine::Node* actionNode(engine::Ref* object) const;
  void changeScene(bool push) const;
  void addLayout(engine::Ref* object) const;
  bool doAnimationAction(engine::Ref* object) const;
  bool doAudioAction() const;
  bool doCacheAction() const;
  bool doDirectorAction() const;
  bool doStoreAction() const;
  void doNodeAction(engine::Ref* object) const;

  ZVKReader* m_pReader = nullptr;  // not retained
  std::string m_sActionName;
  std::string m_sActionTarget;
  std::string m_sParams;
  float m_fDelay = 0.f;
  RefHandle m_invoker;  // nodes weakly: a delayed run never reaches a destroyed node
};

}  // namespace zvk
