#pragma once

#include "actors/actions/Action.h"
#include "actors/service/ActionRequireItem.h"

#include "engine/scene/Handle.h"

#include <string_view>

namespace nk {

class ImageBubble;
class MovieSetController;
class MovieSceneData;

/// An actor on his numbered spot of the movie set for one scene. The act registers with
/// the level's movie-set controller, lights its spot when it fires and speaks the lines
/// the playing scene hands it. It never ends by itself: the controller dismisses it
/// (ForceTimeout), or the actor's actions are replaced.
///
/// The spot number is the last character of the station's object name read as a digit
/// (0 when it is none); the controller's act and leave events carry it.
class ActionAct : public Action {
public:
    /// Extra seconds before an actor of a failed scene leaves, while his broken heart shows.
    static constexpr float kFailedDelay = 0.8f;
    /// An object of this name lowers every line bubble by kCarriageDrop.
    static constexpr std::string_view kCarriageName = "MovieSetCarriage";
    static constexpr float kCarriageDrop = 1;

    static void Describe(Schema<ActionAct>& schema);

    /// The spot number a station object's name gives.
    static int SpotNumber(std::string_view stationName);

    void Fire() override;
    /// Sends the actor off the set `delay` seconds from now (kFailedDelay more, with a
    /// broken heart on his station's bubble, when `failed`); his line bubble closes at
    /// once. A second call while one is pending is ignored.
    virtual void ForceTimeout(bool failed, float delay);
    /// Plays one line: its "#animation", when set, becomes the actor's pose; its
    /// "#dialogue", when set, is shown translated in his speech bubble.
    virtual void PlayLine(const MovieSceneData& line);
    /// Closes the bubble of the last line, when there is one.
    void CloseBubble();

    int Param() const { return _param; }

protected:
    /// Never counts a duration: the act lasts until it is dismissed.
    void OnUpdate() override {}
    /// Finds the controller and registers; reads the spot number.
    void OnStart() override;

    Ref<MovieSetController> _controller;
    int _param = 0;
    Ref<ImageBubble> _imageBubble;

private:
    bool _leaving = false;
};

/// An actor who wants something before he acts: an order like a customer's, in his
/// station's order bubble. It is registered with the controller (not as an arrival), so
/// that a failed scene can send it away. When his patience runs out he gives up and takes
/// every other actor of the scene with him; when the scene is dismissed he goes too.
///
/// An order that has given up or been dismissed takes no further delivery, though it
/// stays on the actor until his broken heart has shown.
class ActionActorRequireItem : public ActionRequireItem {
public:
    static constexpr float kBrokenHeartDelay = 0.8f;  // seconds the broken heart shows before leaving

    static void Describe(Schema<ActionActorRequireItem>& schema);

    /// Nothing is owed any more once the order has given up or been dismissed.
    bool CanService() override;
    int DeliverRequireItem(const std::string& itemId) override;
    void Timeout() override;
    void OnComplete() override;
    /// Dismisses the order: bubble closed, broken heart shown, and `delay` +
    /// kBrokenHeartDelay seconds later the order ends as timed out. Ignored once the
    /// order has ended or is already leaving.
    virtual void ForceTimeout(float delay);

    /// The order gave up or was dismissed and is only waiting to leave.
    bool IsWithdrawn() const { return _withdrawn; }

protected:
    /// Registers with the controller.
    void OnStart() override;

    Ref<MovieSetController> _controller;

private:
    /// Stops the order from counting as the station's fired order.
    void Withdraw();

    bool _withdrawn = false;
};

}  // namespace nk
