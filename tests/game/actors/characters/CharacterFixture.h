#pragma once

#include "actors/actions/RegisterActions.h"
#include "actors/characters/Character.h"
#include "actors/characters/RegisterCharacters.h"
#include "actors/characters/nodes/Node.h"
#include "actors/characters/paths/PathRoom.h"
#include "actors/stations/Usable.h"
#include "level/core/TMLevel.h"

#include "engine/scene/World.h"
#include "engine/storage/TestFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nk::testing {

/// A world with the character classes, a level controller whose timeline a test sets,
/// and helpers that lay out rooms, stations with their lines and customers.
class CharacterWorld : public ::testing::Test {
protected:
    CharacterWorld() {
        RegisterActions();
        RegisterCharacters();
        World::SetCurrent(&world);
        level = world.CreateObject("Level").AddComponent<TMLevel>();
        level->currentTimelineType = TimelineType::Gameplay;
    }
    ~CharacterWorld() override {
        world.Shutdown();
        World::SetCurrent(nullptr);
    }

    void Frame(double seconds = 1.0 / 60) { world.Step(seconds); }
    void Run(double seconds, double step = 0.05) {
        for (double t = 0; t < seconds; t += step)
            Frame(step);
    }

    PathRoom& Room(Rect area, PathRoomType type = PathRoomType::Default) {
        auto* room = world.CreateObject("Room").AddComponent<PathRoom>();
        room->SetArea(area);
        room->type = type;
        return *room;
    }

    /// A station tagged `tag` whose line has `places` places (the head first), the head at
    /// `at` and each further place one unit below the one before.
    struct Station {
        Usable* usable;
        std::vector<NodeQueue*> line;
        NodeUsable& Head() const { return *static_cast<NodeUsable*>(line.front()); }
    };
    Station AddStation(const std::string& name, const std::string& tag, int places, Vec2 at) {
        Object& root = world.CreateObject(name);
        root.SetTag(tag);
        root.SetActive(false);  // so the head numbers its line once every link is set
        Object& container = world.CreateObject("Nodes", &root);
        Station station{root.AddComponent<Usable>(), {}};
        station.usable->nodeContainer = &container;
        for (int i = 0; i < places; ++i) {
            Object& place = world.CreateObject(name + "_place" + std::to_string(i), &container);
            place.SetWorldPosition(Vec3(at.x, at.y - float(i), 0));
            NodeQueue* node = i == 0 ? place.AddComponent<NodeUsable>() : place.AddComponent<NodeQueue>();
            if (i > 0)
                station.line.back()->previousNode = node;
            station.line.push_back(node);
        }
        station.usable->nodeNPC = &station.Head();
        station.Head().usable = station.usable;
        root.SetActive(true);
        return station;
    }

    Character& AddCustomer(const std::string& name, Vec2 at = Vec2(0)) {
        Object& object = world.CreateObject(name);
        object.SetWorldPosition(Vec3(at, 0));
        auto* character = object.AddComponent<Character>();
        character->characterType = Character::CharacterType::generic;
        character->characterData.walkSpeed = "1";
        character->characterData.storySpeed = "1";
        return *character;
    }

    /// Puts a customer on a place as if it had walked there.
    Character& Seat(const std::string& name, NodeQueue& place) {
        Character& customer = AddCustomer(name, Vec2(place.GetObject().WorldPosition()));
        customer.MoveToNode(&place);
        return customer;
    }

    World world;
    TMLevel* level = nullptr;
};

}  // namespace nk::testing
