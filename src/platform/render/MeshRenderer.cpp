#include "platform/render/MeshRenderer.h"

Bounds MeshRenderer::bounds() const {
  if (!mesh) return {};
  return mesh->bounds().Transformed(gameObject()->transform().localToWorldMatrix());
}

Material& MeshRenderer::OwnMaterial() {
  material = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
  return *material;
}
