#pragma once

#include "actors/actions/ActionManager.h"
#include "actors/movieset/RegisterMovieSet.h"
#include "actors/movieset/actions/ActorActions.h"
#include "actors/movieset/actions/DirectorActions.h"
#include "actors/movieset/actions/RegisterMovieSetActions.h"
#include "actors/movieset/actions/StudioActions.h"
#include "level/movieset/MovieSet.h"
#include "level/movieset/MovieSetController.h"
#include "ui/bubbles/Bubble.h"
#include "ui/bubbles/ImageBubble.h"

#include "engine/motion/StateMachine.h"
#include "engine/render/SpriteRenderer.h"

#include "game/actors/actions/TestMachine.h"
#include "game/actors/service/ServiceFixture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nk::testing {

/// The service world with the movie set's classes, a set station carrying the
/// controller, and helpers for actor spots (stations whose order bubble has a broken
/// heart and whose head node has a spotlight) and for the scene table.
class SetActionsWorld : public ServiceWorld {
protected:
    SetActionsWorld() {
        RegisterMovieSetActions();
        RegisterMovieSet();
    }

    /// The set: a station with the controller. With a start state it runs a machine of
    /// those transitions ({from, event, to}) whose states the UsableState rows name.
    MovieSetController& AddSet(const std::string& start = "",
                               const std::vector<std::vector<std::string>>& transitions = {}) {
        Object& root = world.CreateObject("MovieSet");
        root.SetActive(false);
        Object& container = world.CreateObject("Nodes", &root);
        auto* usable = root.AddComponent<Usable>();
        usable->nodeContainer = &container;
        auto* head = world.CreateObject("MovieSet_head", &container).AddComponent<NodeUsable>();
        head->usable = usable;
        usable->nodeNPC = head;
        if (!start.empty())
            usable->usableStateFSM = &AddMachine(root, start, transitions);
        auto* controller = root.AddComponent<MovieSetController>();
        root.SetActive(true);
        Frame();
        return *controller;
    }

    /// An actor spot: its bubble has a hidden broken heart, its head node a dark spotlight.
    Usable& AddSpot(const std::string& name) {
        Usable& spot = AddStation(name, "ActorSpot");
        Object& bubbleObject = world.CreateObject("Bubble_" + name);
        auto* bubble = bubbleObject.AddComponent<ImageBubble>();
        Object& heart = world.CreateObject("BrokenHeart", &bubbleObject);
        heart.SetActive(false);
        bubble->brokenHeart = &heart;
        spot.imageBubble = bubble;
        Object& light = world.CreateObject("Spotlight", &spot.nodeNPC->GetObject());
        light.AddComponent<SpriteRenderer>()->SetEnabled(false);
        return spot;
    }

    static bool HeartShown(const Usable& spot) { return spot.imageBubble->brokenHeart->IsActiveSelf(); }

    /// A machine on a child of the actor, as the action templates give one.
    StateMachine& AddMachine(Object& actor, const std::string& start,
                             const std::vector<std::vector<std::string>>& transitions) {
        return AddTestMachine(world.CreateObject(start + "FSM", &actor), start, transitions);
    }

    /// The level's scenes from rows of id, "#time", "#character", "#items", "#action",
    /// "#animation", "#dialogue".
    void SetScenes(std::vector<std::vector<std::string>> rows) {
        rows.insert(rows.begin(),
                    {"#id", "#time", "#character", "#items", "#action", "#animation", "#dialogue"});
        level->movieSet = std::make_shared<MovieSet>(Sheet(MakeTable("MovieSet", std::move(rows)), "Level"));
    }

    /// Records the game time at which each actor's action completes.
    void RecordCompletions() {
        Action::OnActionCompleteEv.Subscribe(&recorder, [this](Component* sender, const EventTable&) {
            completedAt[sender->GetObject().Name()].push_back(elapsed);
        });
    }
    void Advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            Frame();
            elapsed += kFrame;
        }
    }

    Object& recorder = world.CreateObject("Recorder");
    std::map<std::string, std::vector<double>> completedAt;
    double elapsed = 0;
};

}  // namespace nk::testing
