/*
 * Looks the service up in the current world and creates it only when none is found, so callers
 * share one client.
 */
#include "platform/net/HttpService.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

HttpService& HttpService::Get() {
  World* world = World::current();
  if (auto* found = world->FindObjectOfType<HttpService>(true)) return *found;
  GameObject* obj = world->CreateObject("HttpService");
  GameObject::DontDestroyOnLoad(obj);
  return *obj->AddComponent<HttpService>();
}
