// Applies the cashier's schema, role, flows and demo data to a running
// Directus through its REST API, as the admin. Idempotent: whatever exists
// (by collection, field, relation, policy, role, user, flow name, company
// code) is kept as it is. Prints one JSON object with the ids the app needs.
//
// Usage: node setup.mjs BASE_URL   (ADMIN_EMAIL / ADMIN_PASSWORD in env)
import { createHash, randomBytes, randomInt } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const base = process.argv[2];
const { ADMIN_EMAIL, ADMIN_PASSWORD } = process.env;
let token = '';

async function api(method, path, body) {
  const res = await fetch(base + path, {
    method,
    headers: { 'Content-Type': 'application/json', ...(token && { Authorization: `Bearer ${token}` }) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await res.text();
  if (!res.ok) throw new Error(`${method} ${path} -> ${res.status} ${text.slice(0, 500)}`);
  return text ? JSON.parse(text).data : null;
}

// ---- schema ---------------------------------------------------------------

const uuidKey = { field: 'id', type: 'uuid', meta: { special: ['uuid'], hidden: true, readonly: true }, schema: { is_primary_key: true, length: 36, has_auto_increment: false } };
// Directus' default for a new collection: an auto-increment integer key.
const intKey = { field: 'id', type: 'integer', meta: { hidden: true, readonly: true }, schema: { is_primary_key: true, has_auto_increment: true } };
// Both kinds of key, as real back offices have them: the till reads either.
const integerKeyed = new Set(['Companies', 'Outlets', 'Items', 'Customers', 'Discounts']);
const keyOf = (collection) => (integerKeyed.has(collection) ? intKey : uuidKey);
const str = (field, extra = {}) => ({ field, type: 'string', schema: { ...extra } });
const text = (field) => ({ field, type: 'text', schema: {} });
const int = (field, dflt = 0) => ({ field, type: 'integer', schema: { default_value: dflt } });
const bool = (field, dflt = false) => ({ field, type: 'boolean', meta: { special: ['cast-boolean'] }, schema: { default_value: dflt, is_nullable: false } });
// A relation has the type of the key it points at.
const m2o = (field, related) => ({ field, type: integerKeyed.has(related) ? 'integer' : 'uuid',
  meta: { special: [related === 'directus_files' ? 'file' : 'm2o'] }, schema: {}, related });
const prices = ['price', 'order_type1_price', 'order_type2_price', 'order_type3_price', 'order_type4_price', 'order_type5_price', 'cost'].map((f) => int(f));
// "deleted" defaults to false: the app filters on deleted=false and never sends it.
const deleted = bool('deleted');

const collections = {
  Companies: [keyOf('Companies'), str('name'), str('code'), int('tax'), int('service_charge'), text('format_receipt1'), text('format_receipt2'),
    bool('payment_cash', true), bool('payment_transfer', true), bool('payment_debit_card', true), bool('payment_credit_card', true),
    bool('payment_qris', true), bool('payment_qris_online'),
    ...[1, 2, 3, 4, 5].map((n) => str(`order_type_label${n}`))],
  Outlets: [keyOf('Outlets'), str('name'), str('phone'), text('address'), m2o('company', 'Companies'), deleted],
  Products: [keyOf('Products'), str('name'), m2o('image', 'directus_files'), ...prices, m2o('company', 'Companies'), deleted],
  Variants: [keyOf('Variants'), str('name'), ...prices, m2o('product', 'Products'), deleted],
  Items: [keyOf('Items'), str('sku'), m2o('image', 'directus_files'), m2o('product', 'Products'), m2o('variant', 'Variants'), m2o('company', 'Companies'), deleted],
  Stocks: [keyOf('Stocks'), m2o('outlet', 'Outlets'), m2o('product', 'Products'), m2o('variant', 'Variants'), m2o('items', 'Items'), int('stock'), deleted],
  Customers: [keyOf('Customers'), str('name'), str('phone'), str('email'), m2o('company', 'Companies'), deleted],
  // Discount keys are integers: the app reads an order's "discount" as a whole number.
  Discounts: [keyOf('Discounts'), str('name'), int('amount'), str('type'), m2o('company', 'Companies')],
  Orders: [keyOf('Orders'),
    { field: 'date_created', type: 'timestamp', meta: { special: ['date-created'], readonly: true }, schema: {} },
    // Unique: a create that reaches the server late cannot store a sale twice.
    str('order_number', { is_unique: true }), m2o('user', 'directus_users'), m2o('company', 'Companies'), m2o('outlet', 'Outlets'), m2o('customer', 'Customers'),
    str('customer_name'), str('customer_phone'), str('customer_type'), int('discount', null), int('discount_amount'), int('service_charge'),
    int('subtotal'), int('original_subtotal'), int('total'), int('tax'), int('cash_collected'), int('change'), str('payment_channel'),
    text('note'), text('payment_note'), str('order_type'), str('order_time'), str('status'), str('payment_status'), str('source'), str('booking')],
  Order_Items: [keyOf('Order_Items'), m2o('order', 'Orders'), m2o('company', 'Companies'), m2o('outlet', 'Outlets'), m2o('product', 'Products'),
    m2o('variant', 'Variants'), int('cost'), int('price'), int('qty'), int('subtotal'), str('status'), text('note'), int('discount_amount'), int('total_cost')],
  // Who may sign in at the till. Only the admin and the login flow read it:
  // it holds the PIN and the static token (a user's token reads back masked).
  Cashiers: [keyOf('Cashiers'), m2o('company', 'Companies'), str('user_code'), str('pin'), m2o('user', 'directus_users'), str('token')],
  // One row per order whose stock was deducted, keyed by the order id: the
  // key's uniqueness makes a second trigger for the same order deduct nothing.
  // Only the stock flow writes it (the till may write Orders).
  Stock_Deductions: [{ field: 'id', type: 'string', schema: { is_primary_key: true, length: 36 } },
    { field: 'date_created', type: 'timestamp', meta: { special: ['date-created'], readonly: true }, schema: {} }],
  // The same for giving a cancelled order's stock back: one row per order,
  // so a second cancel gives nothing back. Only the stock return flow writes it.
  Stock_Returns: [{ field: 'id', type: 'string', schema: { is_primary_key: true, length: 36 } },
    { field: 'date_created', type: 'timestamp', meta: { special: ['date-created'], readonly: true }, schema: {} }],
};

// Seen by the admin and the flows only.
const hiddenCollections = ['Cashiers', 'Stock_Deductions', 'Stock_Returns'];

// A back office set up before a field was made unique gets its index now;
// one that already holds duplicates keeps going without it, and says so.
async function makeUniqueWhereAsked(name, plain, have) {
  for (const f of plain) {
    const held = have.find((h) => h.field === f.field);
    if (!f.schema?.is_unique || !held || held.schema?.is_unique) continue;
    try {
      await api('PATCH', `/fields/${name}/${f.field}`, { schema: { is_unique: true } });
    } catch (e) {
      console.error(`warning: ${name}.${f.field} could not be made unique (${e.message})`);
    }
  }
}

async function applySchema() {
  const have = new Set((await api('GET', '/collections')).map((c) => c.collection));
  for (const [name, fields] of Object.entries(collections)) {
    const plain = fields.map(({ related, ...f }) => f);
    if (!have.has(name)) {
      // One request with all fields: adding fields one by one rebuilds the SQLite table each time.
      const extra = name === 'Orders' ? [{ field: 'order_items', type: 'alias', meta: { special: ['o2m'] } }] : [];
      await api('POST', '/collections', { collection: name, meta: { hidden: hiddenCollections.includes(name) }, schema: {}, fields: [...plain, ...extra] });
    } else {
      const have = await api('GET', `/fields/${name}`);
      // Keys cannot change type in place: a database from an older set-up must be made anew.
      const key = have.find((f) => f.field === 'id');
      if (key && key.type !== fields[0].type)
        throw new Error(`${name}.id is ${key.type}, this set-up makes it ${fields[0].type}: start again with a fresh data folder`);
      const present = new Set(have.map((f) => f.field));
      for (const f of plain) if (!present.has(f.field)) await api('POST', `/fields/${name}`, f);
      await makeUniqueWhereAsked(name, plain, have);
      if (name === 'Orders' && !present.has('order_items')) await api('POST', '/fields/Orders', { field: 'order_items', type: 'alias', meta: { special: ['o2m'] } });
    }
  }
  const rels = new Set((await api('GET', '/relations')).map((r) => `${r.collection}.${r.field}`));
  for (const [name, fields] of Object.entries(collections)) {
    for (const f of fields) {
      if (!f.related || rels.has(`${name}.${f.field}`)) continue;
      const meta = name === 'Order_Items' && f.field === 'order' ? { one_field: 'order_items', one_deselect_action: 'nullify' } : {};
      // schema null: no SQL foreign key, which SQLite could only add by rebuilding the table.
      await api('POST', '/relations', { collection: name, field: f.field, related_collection: f.related, meta, schema: null });
    }
  }
}

// ---- cashier role -----------------------------------------------------------

// Without a licence Directus 12 refuses permissions with filters or field
// lists ("custom permission rules"), so every rule below is "all fields, all
// rows". Cashiers, Stock_Deductions and Stock_Returns get none: only the admin
// and flows see them.
const ALL = ['*'];
const rule = (collection, action) => ({ collection, action, fields: ALL, permissions: {} });
const cashierPermissions = [
  ...['Companies', 'Outlets', 'Products', 'Variants', 'Items', 'Stocks', 'Discounts', 'Customers', 'Orders', 'Order_Items', 'directus_files']
    .map((c) => rule(c, 'read')),
  ...['Customers', 'Orders', 'Order_Items'].flatMap((c) => [rule(c, 'create'), rule(c, 'update')]),
  // /users/me only shows first_name and role when all fields of users may be
  // read; limiting it to the own user is a licensed feature.
  rule('directus_users', 'read'),
];

async function findOne(path, filter) {
  const q = new URLSearchParams({ filter: JSON.stringify(filter), limit: '1' });
  return (await api('GET', `${path}?${q}`))[0];
}

async function applyRole() {
  let policy = await findOne('/policies', { name: { _eq: 'Zentil Cashier' } });
  if (!policy) {
    policy = await api('POST', '/policies', { name: 'Zentil Cashier', icon: 'point_of_sale', app_access: false, admin_access: false });
    await api('POST', '/permissions', cashierPermissions.map((p) => ({ ...p, policy: policy.id })));
  }
  let role = await findOne('/roles', { name: { _eq: 'Cashier' } });
  if (!role) {
    role = await api('POST', '/roles', { name: 'Cashier', icon: 'point_of_sale' });
    await api('POST', '/access', { role: role.id, policy: policy.id });
  }
  return role.id;
}

// ---- flows ------------------------------------------------------------------

// Each flow: its trigger with the trigger's options, and a chain of steps
// [key, type, options, resolveKey, rejectKey].
// A webhook answering with the last step's data (a refused step answers an error).
const webhook = (steps) => ({ trigger: 'webhook', options: { method: 'POST', async: false, return: '$last', error_on_reject: true }, steps });
const flows = {
  'Zentil Login': webhook([
    ['check', 'exec', { code: readCode('login-check.js') }, 'cashier', 'refused_input'],
    ['cashier', 'item-read', { collection: 'Cashiers', permissions: '$full', emitEvents: false, query: {
      fields: ['token'], limit: 1,
      filter: { _and: [{ company: { code: { _eq: '{{check.company}}' } } }, { user_code: { _eq: '{{check.user}}' } }, { pin: { _eq: '{{check.pin}}' } }] } } },
      'answer', 'refused_lookup'],
    ['answer', 'exec', { code: readCode('login-answer.js') }],
    ['refused_input', 'exec', { code: 'module.exports = async () => ({ status: false });' }],
    ['refused_lookup', 'exec', { code: 'module.exports = async () => ({ status: false });' }],
  ]),
  'Zentil Stock': webhook([
    ['check', 'exec', { code: readCode('stock-check.js') }, 'order', 'failed'],
    ['order', 'item-read', { collection: 'Orders', key: '{{check.order}}', permissions: '$full', emitEvents: false,
      query: { fields: ['id', 'order_items.outlet', 'order_items.product', 'order_items.variant', 'order_items.qty'] } }, 'mark', 'failed_read'],
    // Creating the marker fails when the order was already deducted: nothing more happens then.
    ['mark', 'item-create', { collection: 'Stock_Deductions', permissions: '$full', emitEvents: false, payload: { id: '{{check.order}}' } }, 'outlets', 'nothing'],
    ['outlets', 'exec', { code: readCode('stock-outlets.js') }, 'any_outlet', 'failed_outlets'],
    ['any_outlet', 'condition', { filter: { outlets: { count: { _gt: 0 } } } }, 'stocks', 'no_lines'],
    ['stocks', 'item-read', { collection: 'Stocks', permissions: '$full', emitEvents: false,
      query: { fields: ['id', 'outlet', 'product', 'variant', 'stock'], limit: -1, filter: { _and: [{ deleted: { _eq: false } }, { outlet: { _in: '{{outlets.outlets}}' } }] } } },
      'plan', 'failed_stocks'],
    ['plan', 'exec', { code: planCode(-1) }, 'any', 'failed_plan'],
    ['any', 'condition', { filter: { plan: { count: { _gt: 0 } } } }, 'write', 'none_matched'],
    ['write', 'item-update', { collection: 'Stocks', permissions: '$full', emitEvents: false, payload: '{{plan.updates}}' }, 'done', 'failed_write'],
    ['done', 'exec', { code: 'module.exports = async (data) => ({ status: true, deducted: data.plan.count });' }],
    ['nothing', 'exec', { code: 'module.exports = async () => ({ status: true, deducted: 0, already: true });' }],
    ['none_matched', 'exec', { code: 'module.exports = async () => ({ status: true, deducted: 0 });' }],
    // A step can be the target of one other step only, hence a second "nothing to deduct".
    ['no_lines', 'exec', { code: 'module.exports = async () => ({ status: true, deducted: 0 });' }],
    // A failure must answer an error status: the till only tests for 2xx.
    ['failed', 'throw-error', { code: 'INVALID_PAYLOAD', status: '400', message: 'order_id must be a non-empty text' }],
    ['failed_read', 'throw-error', { code: 'ORDER_NOT_FOUND', status: '404', message: 'order not found' }],
    ...['failed_outlets', 'failed_stocks', 'failed_plan', 'failed_write']
      .map((k) => [k, 'throw-error', { code: 'STOCK_UPDATE_FAILED', status: '500', message: 'stock update failed' }]),
  ]),
  // Gives a cancelled order's stock back, once, and only when the stock flow
  // took it. A blocking hook on every update of an order: the update waits for
  // it, so whoever cancels reads the stock back in the answer's wake, and a
  // failure here refuses the cancel. The flow has no "return": a blocking
  // hook's result would replace the update's payload, and without one the
  // payload goes on as sent. So every path must end on a step that resolves
  // (a path ending on a refusal refuses the update).
  'Zentil Stock Return': {
    trigger: 'event',
    options: { type: 'filter', scope: ['items.update'], collections: ['Orders'] },
    steps: [
      ['check', 'exec', { code: readCode('stock-return-check.js') }, 'is_cancel', 'refused_many'],
      ['is_cancel', 'condition', { filter: { check: { cancel: { _eq: 1 } } } }, 'allowed', 'not_cancel'],
      // The hook runs before Directus checks the update's permission: the
      // same change, made here as whoever sent it, is that check, so a
      // refused cancel gives nothing back.
      ['allowed', 'item-update', { collection: 'Orders', key: '{{check.order}}', payload: { status: 'cancel' }, permissions: '$trigger', emitEvents: false },
        'deducted', 'refused'],
      ['deducted', 'item-read', { collection: 'Stock_Deductions', permissions: '$full', emitEvents: false,
        query: { fields: ['id'], limit: 1, filter: { id: { _eq: '{{check.order}}' } } } }, 'order', 'failed_deducted'],
      ['order', 'item-read', { collection: 'Orders', key: '{{check.order}}', permissions: '$full', emitEvents: false,
        query: { fields: ['id', 'order_items.outlet', 'order_items.product', 'order_items.variant', 'order_items.qty'] } }, 'outlets', 'failed_read'],
      ['outlets', 'exec', { code: readCode('stock-return-outlets.js') }, 'any_outlet', 'failed_outlets'],
      ['any_outlet', 'condition', { filter: { outlets: { count: { _gt: 0 } } } }, 'mark', 'nothing_taken'],
      // Creating the marker fails when the order's stock was given back already.
      ['mark', 'item-create', { collection: 'Stock_Returns', permissions: '$full', emitEvents: false, payload: { id: '{{check.order}}' } }, 'stocks', 'already'],
      ['stocks', 'item-read', { collection: 'Stocks', permissions: '$full', emitEvents: false,
        query: { fields: ['id', 'outlet', 'product', 'variant', 'stock'], limit: -1, filter: { _and: [{ deleted: { _eq: false } }, { outlet: { _in: '{{outlets.outlets}}' } }] } } },
        'plan', 'failed_stocks'],
      ['plan', 'exec', { code: planCode(1) }, 'any', 'failed_plan'],
      ['any', 'condition', { filter: { plan: { count: { _gt: 0 } } } }, 'write', 'none_matched'],
      ['write', 'item-update', { collection: 'Stocks', permissions: '$full', emitEvents: false, payload: '{{plan.updates}}' }, 'done', 'failed_write'],
      // Ends that resolve (a plain value: cheaper than a script).
      ...['done', 'not_cancel', 'nothing_taken', 'already', 'none_matched'].map((k) => [k, 'transform', { json: {} }]),
      ['refused_many', 'throw-error', { code: 'INVALID_PAYLOAD', status: '400', message: 'cancel one order at a time' }],
      ['refused', 'throw-error', { code: 'FORBIDDEN', status: '403', message: 'you may not cancel this order' }],
      ...['failed_deducted', 'failed_read', 'failed_outlets', 'failed_stocks', 'failed_plan', 'failed_write']
        .map((k) => [k, 'throw-error', { code: 'STOCK_RETURN_FAILED', status: '500', message: 'stock return failed' }]),
    ],
  },
};

function readCode(name) {
  return readFileSync(fileURLToPath(new URL(`flows/${name}`, import.meta.url)), 'utf8');
}

// The stock plan taking (-1) or giving back (1) the lines' quantities.
function planCode(sign) {
  const code = readCode('stock-plan.js');
  if (!code.includes('const SIGN = -1;')) throw new Error('flows/stock-plan.js: no SIGN line');
  return code.replace('const SIGN = -1;', `const SIGN = ${sign};`);
}

// A flow's set-up in one text: a flow whose stored copy carries another one
// (or none, from a set-up before this was kept) is made again, so a changed
// flow reaches an existing back office. Its id changes then; `start` writes
// the new ids.
function fingerprint(flow) {
  return 'setup:' + createHash('sha256').update(JSON.stringify(flow)).digest('hex').slice(0, 16);
}

async function applyFlows() {
  const ids = {};
  for (const [name, flowSetUp] of Object.entries(flows)) {
    const { trigger, options, steps } = flowSetUp;
    const print = fingerprint(flowSetUp);
    const found = await findOne('/flows', { name: { _eq: name } });
    // A flow gets its first step last: without one, an earlier set-up stopped halfway.
    if (found?.operation && found.description === print) { ids[name] = found.id; continue; }
    if (found) await api('DELETE', `/flows/${found.id}`);
    const flow = await api('POST', '/flows', { name, description: print, status: 'active', trigger, accountability: null, options });
    // Create the steps last-first so that every resolve/reject target exists.
    const opIds = {};
    for (const [i, [key, type, stepOptions, resolve, reject]] of [...steps.entries()].reverse()) {
      const op = await api('POST', '/operations', { flow: flow.id, key, name: key, type, options: stepOptions,
        position_x: 19 + 18 * i, position_y: 1, resolve: opIds[resolve] ?? null, reject: opIds[reject] ?? null });
      opIds[key] = op.id;
    }
    await api('PATCH', `/flows/${flow.id}`, { operation: opIds[steps[0][0]] });
    ids[name] = flow.id;
  }
  return ids;
}

// ---- demo business --------------------------------------------------------

// A 1x1 PNG: enough for the till to show a product image.
const PNG = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==', 'base64');

async function uploadImage(name) {
  const form = new FormData();
  form.append('title', name);
  form.append('file', new Blob([PNG], { type: 'image/png' }), `${name}.png`);
  const res = await fetch(`${base}/files`, { method: 'POST', headers: { Authorization: `Bearer ${token}` }, body: form });
  if (!res.ok) throw new Error(`upload ${name} -> ${res.status} ${await res.text()}`);
  return (await res.json()).data.id;
}

const markup = (p) => Math.round((p * 1.2) / 500) * 500; // delivery apps' price
const priceCols = (price, cost) => ({ price, order_type1_price: price, order_type2_price: price,
  order_type3_price: markup(price), order_type4_price: markup(price), order_type5_price: markup(price), cost });

// [product name, sku prefix, price, cost, variants [name, price, cost][], has image]
const catalogue = [
  ['Kopi Susu', 'KPS', 18000, 7000, [['Panas', 18000, 7000], ['Dingin', 20000, 8000]], true],
  ['Es Teh', 'EST', 5000, 1500, [['Kecil', 5000, 1500], ['Sedang', 7000, 2000], ['Besar', 9000, 2500]], true],
  ['Kaos Zentil', 'KAO', 85000, 40000, [['S', 85000, 40000], ['M', 85000, 40000], ['L', 90000, 42000], ['XL', 95000, 45000]], true],
  ['Nasi Goreng', 'NSG', 25000, 12000, [['Biasa', 25000, 12000], ['Spesial', 32000, 16000]], true],
  ['Air Mineral 600ml', 'AIR', 4000, 2500, [], true],
  ['Roti Bakar', 'RTB', 15000, 6000, [], true],
  ['Keripik Singkong', 'KRP', 12000, 6000, [], true],
  ['Mie Goreng', 'MIE', 22000, 9000, [], true],
  ['Teh Botol', 'TBT', 6000, 4000, [], true],
  ['Pisang Goreng', 'PSG', 10000, 4000, [], false],
  ['Kentang Goreng', 'KTG', 17000, 7000, [], true],
  ['Jus Alpukat', 'JSA', 16000, 7000, [], true],
  ['Es Jeruk', 'ESJ', 8000, 3000, [], true],
  ['Sate Ayam', 'STA', 28000, 13000, [], true],
  ['Tahu Goreng', 'THG', 9000, 3500, [], true],
];

async function seed(roleId) {
  const existing = await findOne('/items/Companies', { code: { _eq: 'DEMO' } });
  if (existing) return null;
  const company = await api('POST', '/items/Companies', {
    name: 'Toko Demo Zentil', code: 'DEMO', tax: 11, service_charge: 5,
    format_receipt1: 'Terima kasih atas kunjungan Anda', format_receipt2: 'Barang yang sudah dibeli tidak dapat ditukar',
    payment_cash: true, payment_transfer: true, payment_debit_card: true, payment_credit_card: true, payment_qris: true, payment_qris_online: false,
    order_type_label1: 'Dine In', order_type_label2: 'Take Away', order_type_label3: 'GoFood', order_type_label4: 'GrabFood', order_type_label5: 'ShopeeFood' });
  const c = company.id;
  const outlets = await api('POST', '/items/Outlets', [
    { name: 'Outlet Pusat', phone: '021-5550101', address: 'Jl. Merdeka 1, Jakarta', company: c },
    { name: 'Outlet Cabang', phone: '021-5550202', address: 'Jl. Sudirman 2, Jakarta', company: c }]);
  const items = [];
  for (const [name, sku, price, cost, variants, hasImage] of catalogue) {
    const image = hasImage ? await uploadImage(sku.toLowerCase()) : null;
    const product = await api('POST', '/items/Products', { name, image, ...priceCols(price, cost), company: c });
    if (!variants.length) { items.push({ sku: `${sku}-001`, image, product: product.id, variant: null, company: c }); continue; }
    const made = await api('POST', '/items/Variants', variants.map(([vn, vp, vc]) => ({ name: vn, product: product.id, ...priceCols(vp, vc) })));
    made.forEach((v, i) => items.push({ sku: `${sku}-${String(i + 1).padStart(3, '0')}`, image, product: product.id, variant: v.id, company: c }));
  }
  const savedItems = await api('POST', '/items/Items', items);
  await api('POST', '/items/Stocks', outlets.flatMap((o, oi) => savedItems.map((it) =>
    ({ outlet: o.id, product: it.product, variant: it.variant, items: it.id, stock: oi === 0 ? 100 : 50 }))));
  await api('POST', '/items/Customers', [
    { name: 'Budi Santoso', phone: '081234567801', email: 'budi@example.com', company: c },
    { name: 'Siti Aminah', phone: '081234567802', email: 'siti@example.com', company: c },
    { name: 'Agus Wijaya', phone: '081234567803', email: 'agus@example.com', company: c }]);
  await api('POST', '/items/Discounts', [
    { name: 'Diskon 10%', amount: 10, type: 'percentage', company: c },
    { name: 'Potongan 5000', amount: 5000, type: 'fixed', company: c },
    // The misspelt type is what older back offices hold; the till accepts both.
    { name: 'Diskon 15%', amount: 15, type: 'percentange', company: c }]);

  const staticToken = randomBytes(24).toString('hex');
  const pin = String(randomInt(0, 1e6)).padStart(6, '0');
  const user = await api('POST', '/users', { first_name: 'Kasir', last_name: 'Demo', email: 'kasir1@example.com',
    password: randomBytes(24).toString('hex'), role: roleId, status: 'active', token: staticToken });
  await api('POST', '/items/Cashiers', { company: c, user_code: 'kasir1', pin, user: user.id, token: staticToken });
  return { business_id: 'DEMO', user_id: 'kasir1', pin, cashier_token: staticToken, cashier_user: user.id, company_id: c,
    outlet_ids: outlets.map((o) => o.id), item_count: savedItems.length };
}

token = (await api('POST', '/auth/login', { email: ADMIN_EMAIL, password: ADMIN_PASSWORD })).access_token;
await applySchema();
const roleId = await applyRole();
const flowIds = await applyFlows();
const demo = await seed(roleId);
process.stdout.write(JSON.stringify({ login_flow_id: flowIds['Zentil Login'], stock_flow_id: flowIds['Zentil Stock'], demo }) + '\n');
