/*
 * Keeps an enabled renderer in its world's mesh list and works out its box from the object's
 * current transform.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/Drawables.h"

Bounds MeshRenderer::bounds() const {
  if (!mesh) return {};
  return mesh->bounds().Transformed(gameObject()->transform().localToWorldMatrix());
}

Material& MeshRenderer::OwnMaterial() {
  // Each call copies afresh, so a reference from an earlier call no longer leads to the material
  // in use.
  material = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
  return *material;
}

void MeshRenderer::OnEnable() {
  Drawables::Of(gameObject()->world()).meshes.Add(this);
}
void MeshRenderer::OnDisable() {
  Drawables::Of(gameObject()->world()).meshes.Remove(this);
}
